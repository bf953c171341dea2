#include "core/dialogs/Dialogo.h"
#include "core/dialogs/AlteracoesNaoGravadas.h"

#include "core/log/Log.h"
#include "core/log/Rastro.h"

#include <QRegularExpression>
#include <QTextStream>
#include <cstdio>
#include <mutex>

namespace {
std::mutex g_trava;
TApresentadorDialogo g_apresentador;

TRespostaDialogo SemTela(const TPedidoDialogo& p) {
    QTextStream err(stderr);
    err << "[" << p.titulo << "] " << p.mensagem;
    for (const QString& d : p.detalhes) err << "\n  " << d;
    err << "\n";
    return {};
}

NivelLog NivelDoTipo(TTipoDialogo t) {
    switch (t) {
    case TTipoDialogo::tdAviso: return NivelLog::Aviso;
    case TTipoDialogo::tdErro: return NivelLog::Erro;
    default: return NivelLog::Info;
    }
}

void LogarDialogo(const TPedidoDialogo& p, int resposta) {
    QString texto = p.mensagem;
    if (p.botoes.size() > 1) {
        if (resposta >= 0 && resposta < p.botoes.size())
            texto += QStringLiteral(" | respondeu: ") + p.botoes[resposta];
        else
            texto += QStringLiteral(" | saiu sem responder");
    }
    EscreverLinhaLog(NivelDoTipo(p.tipo), QStringLiteral("Tela"), p.titulo, texto);
}
}

void DefinirApresentadorDialogo(TApresentadorDialogo apresentador) {
    std::lock_guard<std::mutex> t(g_trava);
    g_apresentador = std::move(apresentador);
}

TApresentadorDialogo ApresentadorDialogoAtual() {
    std::lock_guard<std::mutex> t(g_trava);
    return g_apresentador ? g_apresentador : TApresentadorDialogo(SemTela);
}

int MostrarDialogo(TTipoDialogo tipo, const QString& titulo, const QString& mensagem,
                   const QStringList& botoes, const QStringList& detalhes, const QString& nota,
                   int padrao, bool perigo) {
    TPedidoDialogo p;
    p.tipo = tipo;
    p.titulo = titulo;
    p.mensagem = mensagem;
    p.botoes = botoes;
    p.detalhes = detalhes;
    p.nota = nota;
    p.padrao = padrao;
    p.perigo = perigo;
    int r = ApresentadorDialogoAtual()(p).botao;
    if (r < -1 || r >= botoes.size()) r = -1;
    LogarDialogo(p, r);
    return r;
}

int Informar(const QString& titulo, const QString& mensagem, const QStringList& detalhes, const QString& nota) {
    return MostrarDialogo(TTipoDialogo::tdInfo, titulo, mensagem, {QStringLiteral("Entendi")}, detalhes, nota);
}

int Avisar(const QString& titulo, const QString& mensagem, const QStringList& detalhes, const QString& nota) {
    return MostrarDialogo(TTipoDialogo::tdAviso, titulo, mensagem, {QStringLiteral("Entendi")}, detalhes, nota);
}

int MostrarErro(const QString& titulo, const QString& mensagem, const QStringList& detalhes) {
    return MostrarDialogo(TTipoDialogo::tdErro, titulo, mensagem, {QStringLiteral("Fechar")}, detalhes);
}

int InformarSucesso(const QString& titulo, const QString& mensagem, const QStringList& detalhes,
                    const QString& nota) {
    return MostrarDialogo(TTipoDialogo::tdSucesso, titulo, mensagem, {QStringLiteral("Entendi")}, detalhes, nota);
}

bool Confirmar(const QString& titulo, const QString& mensagem, const QStringList& detalhes, const QString& nota,
               const QString& sim, const QString& nao, bool perigo) {
    return MostrarDialogo(TTipoDialogo::tdPergunta, titulo, mensagem, {nao, sim}, detalhes, nota, 1, perigo) == 1;
}

int Escolher(const QString& titulo, const QString& mensagem, const QStringList& botoes,
             const QStringList& detalhes, const QString& nota, int padrao) {
    return MostrarDialogo(TTipoDialogo::tdPergunta, titulo, mensagem, botoes, detalhes, nota, padrao, false);
}

TSaidaComAlteracoes PerguntarAlteracoesNaoGravadas() {
    const int r = Escolher(QString::fromUtf8("Alterações não gravadas"),
                           QString::fromUtf8("Há alterações nesta tela que ainda não foram gravadas."),
                           {QStringLiteral("Continuar aqui"), QStringLiteral("Sair sem gravar"), QStringLiteral("Gravar e sair")}, {},
                           QStringLiteral("Sair sem gravar descarta o que foi digitado."), 2);
    if (r == 1) return TSaidaComAlteracoes::Descartar;
    if (r == 2) return TSaidaComAlteracoes::Gravar;
    return TSaidaComAlteracoes::Continuar;
}

QStringList LinhasDe(const QString& texto) {
    QString t = texto;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace('\r', '\n');
    return t.split('\n');
}

namespace {
TPedidoDialogo PedidoDeEntrada(TPedidoDialogo::Forma forma, const QString& titulo, const QString& linhaGuia,
                               const QString& pergunta, const QString& nota, const QString& confirmar) {
    TPedidoDialogo p;
    p.forma = forma;
    p.tipo = TTipoDialogo::tdPergunta;
    p.titulo = titulo;
    p.linhaGuia = linhaGuia;
    p.pergunta = pergunta;
    p.nota = nota;
    p.botoes = {QStringLiteral("Esc · Cancelar"), confirmar};
    p.padrao = 1;
    return p;
}
}

std::optional<Decimal> LerValorDigitado(const QString& texto) {
    // The value box asks for digits and a decimal comma only ("1,5"): a
    // thousands point there is a typo more often than a grouping.
    const QString t = texto.trimmed();
    if (t.count(QLatin1Char('.')) + t.count(QLatin1Char(',')) > 1) return std::nullopt;
    return Decimal::LerDigitado(t);
}

QString FormatarValorDigitado(const Decimal& v) {
    QString t = (v.Escala() > 4 ? v.ComEscala(4) : v).ParaTexto();
    if (t.contains('.')) {
        while (t.endsWith('0')) t.chop(1);
        if (t.endsWith('.')) t.chop(1);
    }
    if (t == QLatin1String("-0")) t = QStringLiteral("0");
    return t.replace('.', ',');
}

bool PedirValor(const QString& titulo, const QString& linhaGuia, const QString& pergunta, Decimal& valor,
                const QString& unidade, const QString& nota) {
    valor = Decimal();
    TPedidoDialogo p = PedidoDeEntrada(TPedidoDialogo::Forma::Valor, titulo, linhaGuia, pergunta, nota,
                                       QStringLiteral("Enter · Aplicar"));
    p.unidade = unidade;
    p.tamanhoMaximo = 9;
    const TRespostaDialogo r = ApresentadorDialogoAtual()(p);
    QString linha = pergunta;
    bool aplicado = false;
    if (r.botao == 1) {
        if (const auto v = LerValorDigitado(r.texto)) {
            valor = *v;
            aplicado = true;
            linha += QStringLiteral(" | digitou: ") + FormatarValorDigitado(valor);
            if (!unidade.trimmed().isEmpty()) linha += ' ' + unidade;
        } else {
            linha += QStringLiteral(" | valor invalido: ") + r.texto.trimmed();
        }
    } else {
        linha += QStringLiteral(" | saiu sem informar valor");
    }
    LogInfo(QStringLiteral("Tela"), titulo, linha);
    return aplicado;
}

QString LegendaDeConfirmacao(const QString& legenda) {
    return QStringLiteral("Enter · ") +
           (legenda.trimmed().isEmpty() ? QStringLiteral("Confirmar") : legenda);
}

bool PedirTexto(const QString& titulo, const QString& linhaGuia, const QString& pergunta, QString& texto,
                int tamanhoMaximo, const QString& nota, bool soDigitos, TValidarCampo validar,
                const QString& legendaConfirmar) {
    TPedidoDialogo p = PedidoDeEntrada(TPedidoDialogo::Forma::Texto, titulo, linhaGuia, pergunta, nota,
                                       LegendaDeConfirmacao(legendaConfirmar));
    p.textoInicial = texto;
    p.tamanhoMaximo = tamanhoMaximo;
    p.soDigitos = soDigitos;
    p.validar = validar;
    const TRespostaDialogo r = ApresentadorDialogoAtual()(p);
    const QString resposta = r.texto.trimmed();
    bool confirmado = r.botao == 1;
    // Only a text the validator accepts is ever confirmed, whoever presents the dialog.
    if (confirmado && validar) {
        TEstadoCampo estado;
        validar(r.texto, estado);
        confirmado = estado.Libera;
    }
    if (confirmado) texto = resposta;
    const QString evento = titulo + (confirmado ? QStringLiteral(" | resposta: ") + resposta.left(80)
                                                : QStringLiteral(" | cancelado"));
    LogInfo(QStringLiteral("Tela"), evento, QString());
    return confirmado;
}

bool ClasseEhTecnica(const QString& classe) {
    const QString c = classe.toLower();
    for (const char* k : {"database", "access", "convert", "stream", "outofmemory", "oserror", "inout", "intf",
                          "externa", "privilege", "variant"})
        if (c.contains(QLatin1String(k))) return true;
    return c.startsWith(QLatin1String("fd"));
}

bool TextoEhRecusaDeRegra(const QString& texto) {
    static const QStringList frases = {
        QStringLiteral("não pode"), QStringLiteral("nao pode"), QStringLiteral("não é poss"),
        QStringLiteral("nao e poss"), QStringLiteral("não permit"), QStringLiteral("nao permit"),
        QStringLiteral("já foi"), QStringLiteral("ja foi"), QStringLiteral("já está"), QStringLiteral("ja esta"),
        QStringLiteral("já existe"), QStringLiteral("ja existe"), QStringLiteral("somente"),
        QStringLiteral("apenas"), QStringLiteral("informe"), QStringLiteral("selecione"),
        QStringLiteral("digite"), QStringLiteral("preencha"), QStringLiteral("obrigat"),
        QStringLiteral("necessário"), QStringLiteral("necessario"), QStringLiteral("existe parcela"),
        QStringLiteral("existem ")};
    const QString t = texto.toLower();
    for (const QString& f : frases)
        if (t.contains(f)) return true;
    return false;
}

QString TituloDoGancho(const QString& classe, const QString& texto) {
    return ClasseEhTecnica(classe) || !TextoEhRecusaDeRegra(texto) ? QStringLiteral("Falha")
                                                                    : QStringLiteral("Não permitido");
}

QString TextoDoGancho(const QString& classe, const QString& mensagem) {
    const QString t = mensagem.trimmed();
    return t.isEmpty() ? QStringLiteral("Ocorreu uma falha sem descrição (") + classe + QStringLiteral(").") : t;
}

namespace {
// One hook for the whole run, never freed (it may be called during shutdown).
TGanchoErro* g_gancho = nullptr;

void MostrarPeloGancho(const QString& classe, const QString& texto) {
    if (TituloDoGancho(classe, texto) == QLatin1String("Falha"))
        MostrarErro(QStringLiteral("Falha"), texto);
    else
        Avisar(QStringLiteral("Não permitido"), texto);
}
}

void TGanchoErro::AoFalhar(QObject*, const std::exception& e) {
    if (dynamic_cast<const EAbort*>(&e)) return;
    const QString classe = ClasseDaExcecao(e);
    const QString texto = TextoDoGancho(classe, MensagemDaExcecao(e));
    try {
        LogErro(QStringLiteral("Sistema"), QStringLiteral("excecao nao tratada"), classe + QStringLiteral(": ") + texto);
        RastrearExcecao(QStringLiteral("gancho"), e);
    } catch (...) {
    }
    MostrarPeloGancho(classe, texto);
}

void TGanchoErro::AoFalharDesconhecida(QObject* remetente) {
    AoFalhar(remetente, Excecao(QString()));
}

TGanchoErro* InstalarGanchoErro() {
    if (!g_gancho) g_gancho = new TGanchoErro();
    return g_gancho;
}

TGanchoErro* GanchoErroAtual() { return g_gancho; }

namespace {
TTratadorAplicacao& TratadorInstalado() {
    static TTratadorAplicacao t;
    return t;
}
}

TTratadorAplicacao TrocarTratadorDaAplicacao(TTratadorAplicacao novo) {
    TTratadorAplicacao anterior = std::move(TratadorInstalado());
    TratadorInstalado() = std::move(novo);
    return anterior;
}

const TTratadorAplicacao& TratadorDaAplicacao() { return TratadorInstalado(); }

void MostrarFalhaDoComando(QObject* remetente, std::exception& e) {
    if (TratadorInstalado() || g_gancho) TratarNaAplicacao(remetente, e);
}

void TratarNaAplicacao(QObject* remetente, std::exception& e) {
    if (const TTratadorAplicacao t = TratadorInstalado()) t(remetente, e);
    else if (g_gancho) g_gancho->AoFalhar(remetente, e);
    else throw;
}
