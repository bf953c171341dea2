/*
 * Maps button captions to styles and colours. RotuloDaAcao strips a caption to its label,
 * EstiloDaAcao looks that label up in the table, and CorDaAcaoDoRotulo turns the result into a
 * colour or clNenhuma. CoresDistintas then works on a row of such colours and replaces repeats
 * from the candidate lists. The two functions that take a TFuncaoBotao stand apart and use no
 * table.
 */
#include "ui/kit/Acoes.h"

#include <QHash>

namespace {
const QChar PontoMedio(0x00B7);

// EstiloDaAcao returns the first match, ignoring case, so a label repeated in a later block would
// have no effect. Labels go through fromUtf8 because several have accents.
QList<TAcaoConhecida> MontarTabela() {
    QList<TAcaoConhecida> t;
    auto bloco = [&t](TEstiloBotao e, std::initializer_list<const char*> rotulos) {
        for (const char* r : rotulos) t.append({QString::fromUtf8(r), e, tmCheio});
    };
    bloco(ebPrimario, {"Buscar XML", "Carregar", "Finalizar", "Finalizar OS", "Importar", "Incluir", "Nova",
                       "Nova Entrada", "Nova forma", "Nova O.S", "Novo", "Tirar a foto"});
    bloco(ebSucesso, {"Aceitar", "Aplicar", "Ativar", "Baixa em Lote", "Baixar", "Cad. Todos", "Cadastrar",
                      "Confirmar", "Enviar", "Enviar agora", "Gravar", "Liberar", "Receber", "Salvar",
                      "Usar esta foto"});
    bloco(ebAmarelo, {"Alterar", "Desv. Todos", "Desvincular", "Editar", "Estornar"});
    bloco(ebLaranja, {"Cancelar"});
    bloco(ebPerigo, {"Desativar", "Excluir", "Excluir registro", "Inutilizar", "Recusar", "Retirar"});
    bloco(ebCiano, {"Abrir link", "Cobrança", "Consultar", "Créditos", "DANFE", "E-mail", "Espelho", "Kanban",
                    "Movimentação", "Vendas", "Ver XML", "Visualizar", "Whats", "WhatsApp", "Atualizar", "Carnê",
                    "Copiar", "DANFSE", "Etiquetas", "Imprimir", "Imprimir etiquetas", "Imprimir o pedido",
                    "Marcar todas", "Padrão", "Posição de Recebíveis", "Relatório da lista", "Repetir"});
    bloco(ebTeal, {"Buscar", "Embalagem", "Grupo", "Pesquisar", "Pessoas", "Por Chave", "Produtos", "Transp."});
    bloco(ebRoxo, {"Boleto", "CC-e", "Clonar Geral", "Duplicar", "e-commerce", "Faturar", "Faturar NF-e",
                   "Fechar o mês", "Forçar varredura agora", "Foto na referência", "Gerar", "Gerar arquivo",
                   "Gerar Grade", "Preencher preços", "Recuperar", "Replicar tributação", "Transmitir"});
    bloco(ebNeutro, {"Fechar", "Sair"});
    // Matches the text RotuloDaAcao falls back to, so a caption such as "F2 ·" with an empty hint
    // is found here and gets the light tone.
    t.append({QStringLiteral("sem rotulo"), ebNeutro, tmClaro});
    return t;
}

// Index of a middle dot at positions 1 to 13 (counted from 1), else -1.
int PontoNoInicio(const QString& s) {
    const int i = s.indexOf(PontoMedio);
    // The limit keeps a dot deep inside a caption from being taken for the end of a shortcut
    // prefix. In "F2 · Gravar" the dot is at index 3.
    return i >= 0 && i <= 12 ? i : -1;
}

QString DepoisDoPonto(const QString& s) {
    const int i = PontoNoInicio(s);
    return (i >= 0 ? s.mid(i + 1) : s).trimmed();
}

// The order of lista is the order of preference, since CoresDistintas takes the first candidate
// that passes.
struct TCandidatas {
    TCor cor;
    TCor lista[7];
};
const TCandidatas g_candidatas[] = {
    {0x0D6EFD, {0x6F60EA, 0x12827D, 0x9553DB, 0x0DCAF0, 0xCD388D, 0xC84E10, 0xFFC107}},
    {0x198754, {0x12827D, 0x9553DB, 0x0D6EFD, 0x6F60EA, 0xCD388D, 0xC84E10, 0xFFC107}},
    {0x0DCAF0, {0x12827D, 0x6F60EA, 0x9553DB, 0x0D6EFD, 0xCD388D, 0xC84E10, 0xFFC107}},
    {0x12827D, {0x0DCAF0, 0x6F60EA, 0x9553DB, 0x0D6EFD, 0xCD388D, 0xC84E10, 0xFFC107}},
    {0x9553DB, {0x12827D, 0x0DCAF0, 0x0D6EFD, 0x6F60EA, 0xCD388D, 0xC84E10, 0xFFC107}},
    {0x6F60EA, {0x0D6EFD, 0x12827D, 0x9553DB, 0x0DCAF0, 0xCD388D, 0xC84E10, 0xFFC107}},
    {0xFFC107, {0xC84E10, 0x9553DB, 0x12827D, 0x0DCAF0, 0x6F60EA, 0x0D6EFD, 0xCD388D}},
    {0xC84E10, {0xFFC107, 0x9553DB, 0x12827D, 0x0DCAF0, 0x6F60EA, 0x0D6EFD, 0xCD388D}},
    {0xDC3545, {0x9553DB, 0xC84E10, 0xFFC107, 0x12827D, 0x6F60EA, 0x0DCAF0, 0x0D6EFD}},
};
const TCor g_dezCores[] = {0x0D6EFD, 0x6F60EA, 0x9553DB, 0xCD388D, 0xDC3545,
                           0xC84E10, 0xFFC107, 0x198754, 0x12827D, 0x0DCAF0};

bool MatizPerto(TCor a, TCor b, int graus) {
    return DistanciaDeMatiz(MatizDaCor(a), MatizDaCor(b)) <= graus;
}
}

const QList<TAcaoConhecida>& AcoesConhecidas() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const QList<TAcaoConhecida> tabela = MontarTabela();
    return tabela;
}

QString RotuloDaAcao(const QString& legenda, const QString& dica) {
    QString r = DepoisDoPonto(legenda);
    if (r.isEmpty()) {
        r = DepoisDoPonto(dica);
        // Only a hint is cut at "--", never a caption. "Buscar -- abre a lista" has it at index 7
        // and becomes "Buscar"; a hint that starts with "--" leaves nothing and ends as "sem
        // rotulo".
        const int i = r.indexOf(QStringLiteral("--"));
        if (i >= 0) r = r.left(i).trimmed();
    }
    return r.isEmpty() ? QStringLiteral("sem rotulo") : r;
}

TEstiloDaAcao EstiloDaAcao(const QString& legenda, const QString& dica) {
    // A blank caption is settled before the hint is looked at, so the hint matters only when a
    // caption has a prefix and nothing after the dot.
    if (legenda.trimmed().isEmpty()) return {true, ebNeutro, tmClaro};
    const int ponto = PontoNoInicio(legenda);
    // An ESC prefix wins over the table: "ESC · Cancelar" is neutral, while "Cancelar" alone is
    // ebLaranja.
    if (ponto >= 0 && legenda.left(ponto).trimmed().compare(QStringLiteral("ESC"), Qt::CaseInsensitive) == 0)
        return {true, ebNeutro, tmCheio};
    const QString rotulo = RotuloDaAcao(legenda, dica);
    for (const TAcaoConhecida& a : AcoesConhecidas())
        if (a.rotulo.compare(rotulo, Qt::CaseInsensitive) == 0) return {true, a.estilo, a.tom};
    return {false, ebNeutro, tmCheio};
}

TCor CorDaAcaoDoRotulo(const QString& legenda, const QString& dica) {
    const TEstiloDaAcao e = EstiloDaAcao(legenda, dica);
    // Unknown captions and neutral ones both give clNenhuma; call EstiloDaAcao and read achou to
    // tell them apart.
    if (!e.achou || e.tom != tmCheio || e.estilo == ebSecundario || e.estilo == ebNeutro) return clNenhuma;
    return CorDoEstilo(e.estilo);
}

bool EhCorDaRegraDistinta(TCor cor) {
    for (TCor c : g_dezCores)
        if (c == cor) return true;
    return false;
}

QList<TCor> CandidatasDe(TCor cor) {
    QList<TCor> l;
    const TCor escura = AjustarTomDaCor(cor, 60);
    for (const TCandidatas& c : g_candidatas)
        if (c.cor == cor) {
            for (TCor x : c.lista) l.append(x);
            l.append(escura);
            return l;
        }
    // A colour without a row, such as 0xCD388D, gets the same adjusted shade eight times, so the
    // result has eight entries in both cases.
    for (int i = 0; i < 8; ++i) l.append(escura);
    return l;
}

// Works from left to right: n holds the original colours and a the ones already given. The first
// button with a colour keeps it and each later repeat goes through alternativa, so in {X, Y, X}
// only the third changes.
QList<TCor> CoresDistintas(const QList<TCor>& n) {
    QList<TCor> a;
    const int total = n.size();
    auto pertoDeUsada = [&](TCor c) {
        if (!EhCorDaRegraDistinta(c)) return false;
        // Searching n as well as a also rules out hues that buttons further right will keep.
        // Colours outside the ten skip the hue tests, here and in pertoDeVizinha.
        for (const QList<TCor>* lista : {&n, static_cast<const QList<TCor>*>(&a)})
            for (TCor u : *lista)
                if (EhCorDaRegraDistinta(u) && MatizPerto(u, c, 22)) return true;
        return false;
    };
    auto pertoDeVizinha = [&](TCor c, int i) {
        if (!EhCorDaRegraDistinta(c)) return false;
        // The left neighbour is read from a, as its colour is final; the right one is read from n,
        // as it has not been handled yet. The limit is 40 here against 22 for the whole row.
        if (i > 0 && EhCorDaRegraDistinta(a[i - 1]) && MatizPerto(a[i - 1], c, 40)) return true;
        return i < total - 1 && EhCorDaRegraDistinta(n[i + 1]) && MatizPerto(n[i + 1], c, 40);
    };
    auto alternativa = [&](int i) {
        const QList<TCor> cand = CandidatasDe(n[i]);
        // Each pass drops a rule: pass 0 applies them all, pass 1 ignores the neighbours and pass
        // 2 only refuses a colour already given.
        for (int passo = 0; passo < 3; ++passo)
            for (TCor c : cand) {
                if (a.contains(c)) continue;
                if (passo < 2 && pertoDeUsada(c)) continue;
                if (passo == 0 && pertoDeVizinha(c, i)) continue;
                return c;
            }
        // Reached when every candidate is already in a; this shade may then repeat.
        return AjustarTomDaCor(n[i], 60);
    };
    // a must grow by one entry per step, because pertoDeVizinha reads a[i - 1].
    for (int i = 0; i < total; ++i) a.append(n.mid(0, i).contains(n[i]) ? alternativa(i) : n[i]);
    return a;
}

TEstiloBotao EstiloDaFuncao(TFuncaoBotao f) {
    switch (f) {
    case fnNovo: return ebPrimario;
    case fnGravar: return ebSucesso;
    case fnEditar: return ebAmarelo;
    case fnProcessar: return ebRoxo;
    case fnConsultar: return ebCiano;
    case fnExcluir:
    case fnSair: return ebPerigo;
    default: return ebNeutro;
    }
}

TTomBotao TomDaFuncao(TFuncaoBotao f, bool contorno) {
    switch (f) {
    case fnNovo: case fnGravar: case fnEditar: case fnProcessar: case fnConsultar: case fnExcluir:
        return tmCheio;
    // contorno matters for fnSair alone; the other functions ignore it.
    case fnSair: return contorno ? tmContorno : tmCheio;
    default: return tmClaro;
    }
}
