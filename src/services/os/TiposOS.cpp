#include "services/os/TiposOS.h"

#include "platform/base/Excecao.h"
#include "services/OSController.h"
#include "services/nfse/DmNFSe.h"
#include "services/os/BancoOS.h"

#include <functional>

using namespace BancoOS;

namespace {
constexpr int kOrdemMaxima = 99999;
const QString kOrdemInvalida = QStringLiteral("A ordem vai de 0 a 99999.");

// A text over its column is refused here, before the engine's message.
QString Passa(const QString& v, int maximo, const QString& oque) {
    return v.size() > maximo ? oque + QStringLiteral(" passa de %1 caracteres.").arg(maximo) : QString();
}

QString SN(bool v) { return v ? QStringLiteral("S") : QStringLiteral("N"); }

QString Gravar(TDados& d, const std::function<void()>& corpo) {
    d.Transacao.Iniciar();
    try {
        corpo();
        d.Transacao.Commit();
        return {};
    } catch (const std::exception& e) {
        DesfazerNivel(d.Transacao);
        return MensagemDaExcecao(e);
    }
}

bool StatusDoTipo(TDados& d, int status, int tipo) {
    return !Ler(d, QStringLiteral("SELECT FIRST 1 CODIGO FROM OS_STATUS WHERE CODIGO = :COD AND FK_OS_TIPO = :TIPO"),
                {{"COD", status}, {"TIPO", tipo}})
                .Vazia();
}
}  // namespace

QString NomeDoCampoOS(const QString& nome) {
    return nome.trimmed().toUpper().replace(QLatin1Char(' '), QLatin1Char('_'));
}

QString LetraDigitadaOS(const QString& digitado, const QStringList& letras, const QStringList& textos, const QString& rotulo,
                        QString& oErro) {
    oErro.clear();
    const QString t = digitado.trimmed();
    if (t.isEmpty()) return {};
    for (qsizetype i = 0; i < letras.size(); ++i)
        if (t.compare(letras[i], Qt::CaseInsensitive) == 0 || t.compare(textos.value(i), Qt::CaseInsensitive) == 0) return letras[i];
    oErro = rotulo + QString::fromUtf8(" inválido. Opções: ") + textos.join(QStringLiteral(", "));
    return {};
}

QString SimNaoDigitadoOS(const QString& digitado, QString& oErro) {
    return LetraDigitadaOS(digitado, {QStringLiteral("S"), QStringLiteral("N")}, {QStringLiteral("Sim"), QString::fromUtf8("Não")},
                           QStringLiteral("Valor"), oErro);
}

TLetrasOS LetrasSimNaoOS() { return {{"S", "N"}, {QStringLiteral("Sim"), QString::fromUtf8("Não")}, QStringLiteral("Valor")}; }

TLetrasOS LetrasTipoDadoOS() {
    return {{"C", "N", "D", "L"},
            {QStringLiteral("Texto"), QString::fromUtf8("Número"), QStringLiteral("Data"), QString::fromUtf8("Lista de opções")},
            QStringLiteral("Tipo do campo")};
}

TLetrasOS LetrasEspelhoOS() {
    return {{"O", "A", "F", "C", "I"},
            {QString::fromUtf8("Orçamento"), QStringLiteral("Em aberto"), QString::fromUtf8("Concluída"), QStringLiteral("Cancelada"),
             QStringLiteral("Faturada")},
            QStringLiteral("Funciona como")};
}

TLetrasOS LetrasEfeitoEstoqueOS() {
    return {{"N", "B", "E"},
            {QString::fromUtf8("Não movimenta"), QStringLiteral("Baixa estoque"), QStringLiteral("Estorna (devolve)")},
            QStringLiteral("Efeito no estoque")};
}

QString LetraDigitadaOS(const QString& digitado, const TLetrasOS& letras, QString& oErro) {
    return LetraDigitadaOS(digitado, letras.Letras, letras.Textos, letras.Rotulo, oErro);
}

QString TextoDaLetraOS(const TLetrasOS& letras, const QString& letra) {
    const qsizetype i = letras.Letras.indexOf(letra.trimmed().toUpper());
    return i >= 0 ? letras.Textos.value(i) : letra.trimmed();
}

int OrdemDigitadaOS(const QString& digitado) {
    const QString t = digitado.trimmed();
    if (t.isEmpty()) return 0;
    for (const QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return -1;
    bool ok = false;
    const int ordem = t.toInt(&ok);
    return ok && ordem <= kOrdemMaxima ? ordem : -1;
}

QList<TOpcaoCIndOp> OpcoesCIndOpDoTipo() {
    QList<TOpcaoCIndOp> r{{QString(), QStringLiteral("(automatico - resolve pelo NBS do servico)")}};
    for (const QString& e : CodigosCIndOp) r.append({e.left(6), e.left(6) + QStringLiteral(" - ") + e.mid(7)});
    return r;
}

namespace {
// The section captions: trimmed, within their column.
QString ConferirRotulos(TTipoOS& t) {
    const std::pair<QString*, const char*> rotulos[] = {
        {&t.RotuloProblema, "Rótulo Problema"}, {&t.RotuloLaudo, "Rótulo Laudo"}, {&t.RotuloObjeto, "Rótulo Objeto"}};
    for (const auto& [texto, nome] : rotulos) {
        *texto = texto->trimmed();
        if (texto->size() > 40) return QString::fromUtf8(nome) + QString::fromUtf8(" passa de 40 caracteres.");
    }
    return {};
}

// A code of the list, or the one the type already holds (kept as it was).
bool CIndOpAceito(TDados& d, const TTipoOS& t) {
    if (t.CIndOp.isEmpty()) return true;
    for (const TOpcaoCIndOp& o : OpcoesCIndOpDoTipo())
        if (o.Codigo == t.CIndOp) return true;
    return t.Codigo > 0 &&
           TextoDe(Valor(d, QStringLiteral("select CIND_OP from OS_TIPO where CODIGO = :T"), {{"T", t.Codigo}}, QString())).trimmed() ==
               t.CIndOp;
}
}  // namespace

QStringList NaturezasDoTipoOS() { return {QStringLiteral("N"), QStringLiteral("E"), QStringLiteral("V"), QStringLiteral("I")}; }

QString GravarTipoOS(TDados& d, TTipoOS& t) {
    t.Descricao = t.Descricao.trimmed().toUpper();
    if (t.Descricao.isEmpty()) return QStringLiteral("Informe a descricao do Tipo de OS!");
    if (t.Descricao.size() > 60) return QString::fromUtf8("A descrição passa de 60 caracteres.");
    if (!NaturezasDoTipoOS().contains(t.Natureza)) return QString::fromUtf8("Objeto do serviço inválido: Nenhum, Equipam., Veículo ou Imóvel.");
    if (t.ValidadeOrcamento < 0 || t.ValidadeOrcamento > 3650) return QString::fromUtf8("Validade do orçamento entre 0 e 3650 dias.");
    if (const QString erro = ConferirRotulos(t); !erro.isEmpty()) return erro;
    t.CIndOp = t.CIndOp.trimmed();
    if (!CIndOpAceito(d, t)) return QString::fromUtf8("cIndOp inválido: escolha um da lista.");
    const bool novo = t.Codigo <= 0;
    return Gravar(d, [&] {
        if (novo) t.Codigo = d.Numerador(QStringLiteral("OS_TIPO"), QStringLiteral("CODIGO"), QStringLiteral("N"));
        Executar(d,
                 QStringLiteral("update or insert into OS_TIPO (CODIGO, DESCRICAO, NATUREZA_OBJETO, ATIVO, MOVIMENTA_ESTOQUE, "
                                "FATURA_NFE, FATURA_NFSE, INICIA_ORCAMENTO, VALIDADE_ORCAMENTO_DIAS, ROTULO_PROBLEMA, ROTULO_LAUDO, "
                                "ROTULO_OBJETO, CIND_OP) values (:C, :D, :N, :A, :M, :NFE, :NFSE, :O, :V, :RP, :RL, :RO, :CIO) "
                                "matching (CODIGO)"),
                 {{"C", t.Codigo},
                  {"D", t.Descricao},
                  {"N", t.Natureza},
                  {"A", SN(t.Ativo)},
                  {"M", SN(t.MovimentaEstoque)},
                  {"NFE", SN(t.FaturaNFe)},
                  {"NFSE", SN(t.FaturaNFSe)},
                  {"O", SN(t.IniciaOrcamento)},
                  {"V", t.ValidadeOrcamento},
                  {"RP", TextoOuNulo(t.RotuloProblema)},
                  {"RL", TextoOuNulo(t.RotuloLaudo)},
                  {"RO", TextoOuNulo(t.RotuloObjeto)},
                  {"CIO", TextoOuNulo(t.CIndOp)}});
        if (novo) TOSController::SemearStatusPadrao(d, t.Codigo);
    });
}

QString GravarCampoTipoOS(TDados& d, TCampoTipoOS& c) {
    c.Nome = NomeDoCampoOS(c.Nome);
    if (c.Nome.isEmpty()) return QStringLiteral("Informe o nome do campo!");
    if (c.Rotulo.trimmed().isEmpty()) c.Rotulo = c.Nome;
    c.Lista = c.Lista.trimmed();
    for (const QString& erro : {Passa(c.Nome, 40, QStringLiteral("O nome do campo")),
                                Passa(c.Rotulo.trimmed(), 60, QString::fromUtf8("O rótulo do campo")),
                                Passa(c.Lista, 400, QStringLiteral("A lista de valores"))})
        if (!erro.isEmpty()) return erro;
    if (c.Ordem < 0 || c.Ordem > kOrdemMaxima) return kOrdemInvalida;
    c.TipoDado = c.TipoDado.trimmed().toUpper();
    if (!QStringList{QStringLiteral("C"), QStringLiteral("N"), QStringLiteral("D"), QStringLiteral("L")}.contains(c.TipoDado))
        return QStringLiteral("Tipo de dado invalido! Use C=texto, N=numero, D=data, L=lista.");
    return Gravar(d, [&] {
        if (c.Codigo <= 0) c.Codigo = d.Numerador(QStringLiteral("OS_TIPO_CAMPO"), QStringLiteral("CODIGO"), QStringLiteral("N"));
        Executar(d,
                 QStringLiteral("update or insert into OS_TIPO_CAMPO (CODIGO, FK_OS_TIPO, NOME, ROTULO, TIPO_DADO, OBRIGATORIO, "
                                "ORDEM, LISTA_VALORES, ATIVO) values (:C, :T, :N, :R, :TD, :O, :ORD, :L, :A) matching (CODIGO)"),
                 {{"C", c.Codigo},
                  {"T", c.Tipo},
                  {"N", c.Nome},
                  {"R", c.Rotulo.trimmed()},
                  {"TD", c.TipoDado},
                  {"O", SN(c.Obrigatorio)},
                  {"ORD", c.Ordem},
                  {"L", TextoOuNulo(c.Lista)},
                  {"A", SN(c.Ativo)}});
    });
}

QString GravarStatusTipoOS(TDados& d, TStatusTipoOS& s) {
    s.Descricao = s.Descricao.trimmed();
    if (s.Descricao.isEmpty()) return QStringLiteral("Informe a descricao do status!");
    if (const QString erro = Passa(s.Descricao, 40, QString::fromUtf8("A descrição do status")); !erro.isEmpty()) return erro;
    if (s.Ordem < 0 || s.Ordem > kOrdemMaxima) return kOrdemInvalida;
    s.Espelho = s.Espelho.trimmed().toUpper();
    if (s.Espelho.size() != 1 || !QStringLiteral("OAFCI").contains(s.Espelho))
        return QStringLiteral("Espelho invalido! Use O=orcamento, A=aberta, F=concluida, C=cancelada, I=faturada.");
    if (s.Codigo > 0) {
        TConsulta q = Ler(d, QStringLiteral("select coalesce(DE_SISTEMA, 'N'), SITUACAO_ESPELHO from OS_STATUS where CODIGO = :C"),
                          {{"C", s.Codigo}});
        if (!q.Vazia() && q.Campo(0).ComoTexto().trimmed() == QLatin1String("S") && q.Campo(1).ComoTexto().trimmed() != s.Espelho)
            return QStringLiteral("Status de sistema: o espelho de situacao nao pode ser alterado!");
    }
    return Gravar(d, [&] {
        if (s.Codigo <= 0) {
            s.Codigo = d.Numerador(QStringLiteral("OS_STATUS"), QStringLiteral("CODIGO"), QStringLiteral("N"));
            Executar(d,
                     QStringLiteral("insert into OS_STATUS (CODIGO, FK_OS_TIPO, DESCRICAO, ORDEM, SITUACAO_ESPELHO, DE_SISTEMA, ATIVO) "
                                    "values (:C, :T, :D, :O, :E, 'N', :A)"),
                     {{"C", s.Codigo}, {"T", s.Tipo}, {"D", s.Descricao}, {"O", s.Ordem}, {"E", s.Espelho}, {"A", SN(s.Ativo)}});
            return;
        }
        Executar(d,
                 QStringLiteral("update OS_STATUS set DESCRICAO = :D, ORDEM = :O, SITUACAO_ESPELHO = :E, ATIVO = :A where CODIGO = :C"),
                 {{"C", s.Codigo}, {"D", s.Descricao}, {"O", s.Ordem}, {"E", s.Espelho}, {"A", SN(s.Ativo)}});
    });
}

QString GravarTransicaoTipoOS(TDados& d, TTransicaoTipoOS& t) {
    if (t.De < 1 || t.Para < 1) return QStringLiteral("Informe os codigos dos status DE e PARA (aba Status)!");
    if (t.De == t.Para) return QStringLiteral("Status DE e PARA devem ser diferentes!");
    if (!StatusDoTipo(d, t.De, t.Tipo)) return QStringLiteral("Status DE nao pertence a este Tipo de OS!");
    if (!StatusDoTipo(d, t.Para, t.Tipo)) return QStringLiteral("Status PARA nao pertence a este Tipo de OS!");
    t.EfeitoEstoque = t.EfeitoEstoque.trimmed().toUpper();
    if (t.EfeitoEstoque.size() != 1 || !QStringLiteral("NBE").contains(t.EfeitoEstoque))
        return QStringLiteral("Efeito de estoque invalido! Use N=nenhum, B=baixa, E=estorno.");
    if (const QString erro = Passa(t.CampoObrigatorio.trimmed(), 40, QString::fromUtf8("O campo obrigatório")); !erro.isEmpty())
        return erro;
    return Gravar(d, [&] {
        if (t.Codigo <= 0)
            t.Codigo = d.Numerador(QStringLiteral("OS_STATUS_TRANSICAO"), QStringLiteral("CODIGO"), QStringLiteral("N"));
        Executar(d,
                 QStringLiteral("update or insert into OS_STATUS_TRANSICAO (CODIGO, FK_OS_TIPO, FK_STATUS_DE, FK_STATUS_PARA, "
                                "EXIGE_SUPERVISOR, CAMPO_OBRIGATORIO, EFEITO_ESTOQUE) values (:C, :T, :DE, :PARA, :S, :CAMPO, :E) "
                                "matching (CODIGO)"),
                 {{"C", t.Codigo},
                  {"T", t.Tipo},
                  {"DE", t.De},
                  {"PARA", t.Para},
                  {"S", SN(t.ExigeSupervisor)},
                  {"CAMPO", TextoOuNulo(t.CampoObrigatorio.trimmed())},
                  {"E", t.EfeitoEstoque}});
    });
}

QString ExcluirStatusTipoOS(TDados& d, int status) {
    if (TextoDe(Valor(d, QStringLiteral("select coalesce(DE_SISTEMA, 'N') from OS_STATUS where CODIGO = :C"), {{"C", status}},
                      QStringLiteral("N"))) == QLatin1String("S"))
        return QStringLiteral("Status de sistema nao pode ser excluido!");
    return Gravar(d, [&] { Executar(d, QStringLiteral("delete from OS_STATUS where CODIGO = :C"), {{"C", status}}); });
}

QString GravarChecklistTipoOS(TDados& d, TChecklistTipoOS& c) {
    if (c.Tipo <= 0 || Ler(d, QStringLiteral("select CODIGO from OS_TIPO where CODIGO = :T"), {{"T", c.Tipo}}).Vazia())
        return QStringLiteral("Selecione um Tipo de OS primeiro!");
    c.Descricao = c.Descricao.trimmed();
    if (c.Descricao.isEmpty()) return QStringLiteral("Informe a descricao do checklist!");
    if (c.Descricao.size() > 80) return QString::fromUtf8("A descrição do checklist passa de 80 caracteres.");
    return Gravar(d, [&] {
        if (c.Codigo <= 0)
            c.Codigo = d.Numerador(QStringLiteral("OS_CHECKLIST_TEMPLATE"), QStringLiteral("CODIGO"), QStringLiteral("N"));
        Executar(d,
                 QStringLiteral("update or insert into OS_CHECKLIST_TEMPLATE (CODIGO, FK_OS_TIPO, DESCRICAO, ATIVO) values (:C, :T, "
                                ":D, :A) matching (CODIGO)"),
                 {{"C", c.Codigo}, {"T", c.Tipo}, {"D", c.Descricao}, {"A", SN(c.Ativo)}});
    });
}

QString GravarItemChecklistTipoOS(TDados& d, TItemChecklistTipoOS& i) {
    if (i.Checklist <= 0 ||
        Ler(d, QStringLiteral("select CODIGO from OS_CHECKLIST_TEMPLATE where CODIGO = :C"), {{"C", i.Checklist}}).Vazia())
        return QStringLiteral("Cadastre/selecione um checklist primeiro!");
    i.Descricao = i.Descricao.trimmed();
    if (i.Descricao.isEmpty()) return QStringLiteral("Informe a descricao do item do checklist!");
    if (i.Descricao.size() > 120) return QString::fromUtf8("A descrição do item passa de 120 caracteres.");
    if (i.Ordem < 0 || i.Ordem > 99999) return QStringLiteral("A ordem do item vai de 0 a 99999.");
    return Gravar(d, [&] {
        if (i.Codigo <= 0)
            i.Codigo = d.Numerador(QStringLiteral("OS_CHECKLIST_TEMPLATE_ITEM"), QStringLiteral("CODIGO"), QStringLiteral("N"));
        Executar(d,
                 QStringLiteral("update or insert into OS_CHECKLIST_TEMPLATE_ITEM (CODIGO, FK_TEMPLATE, DESCRICAO, ORDEM, ATIVO) "
                                "values (:C, :T, :D, :O, :A) matching (CODIGO)"),
                 {{"C", i.Codigo}, {"T", i.Checklist}, {"D", i.Descricao}, {"O", i.Ordem}, {"A", SN(i.Ativo)}});
    });
}

namespace {
const QString kItemRespondido =
    QString::fromUtf8("Há OS com respostas a este checklist: desmarque o Ativo para aposentá-lo (as respostas ficam).");
}  // namespace

QString ExcluirChecklistTipoOS(TDados& d, int checklist) {
    if (!Ler(d,
             QStringLiteral("select first 1 R.CODIGO from OS_CHECKLIST_RESP R join OS_CHECKLIST_TEMPLATE_ITEM I on I.CODIGO = "
                            "R.FK_TEMPLATE_ITEM where I.FK_TEMPLATE = :C"),
             {{"C", checklist}})
             .Vazia())
        return kItemRespondido;
    return Gravar(d, [&] {
        Executar(d, QStringLiteral("delete from OS_CHECKLIST_TEMPLATE_ITEM where FK_TEMPLATE = :C"), {{"C", checklist}});
        Executar(d, QStringLiteral("delete from OS_CHECKLIST_TEMPLATE where CODIGO = :C"), {{"C", checklist}});
    });
}

QString ExcluirItemChecklistTipoOS(TDados& d, int item) {
    if (!Ler(d, QStringLiteral("select first 1 CODIGO from OS_CHECKLIST_RESP where FK_TEMPLATE_ITEM = :I"), {{"I", item}}).Vazia())
        return kItemRespondido;
    return Gravar(d, [&] { Executar(d, QStringLiteral("delete from OS_CHECKLIST_TEMPLATE_ITEM where CODIGO = :I"), {{"I", item}}); });
}

QString ExcluirTipoOS(TDados& d, int tipo) {
    if (tipo == 1) return QString::fromUtf8("O tipo GERAL é o padrão de fábrica do sistema e não pode ser excluído!");
    const int ordens = InteiroDe(Valor(d, QStringLiteral("select count(*) QTD from OS_MASTER where coalesce(FK_OS_TIPO, 1) = :T"),
                                       {{"T", tipo}}, 0));
    if (ordens > 0)
        return QString::fromUtf8("Este tipo tem %1 OS vinculada(s) e não pode ser excluído!\r\nDesmarque \"Tipo ativo\" para "
                                 "aposentá-lo.")
            .arg(ordens);
    if (InteiroDe(Valor(d, QStringLiteral("select count(*) QTD from EMPRESA where coalesce(FK_OS_TIPO_PADRAO, 1) = :T"),
                        {{"T", tipo}}, 0)) > 0)
        return QString::fromUtf8("Este tipo é o PADRÃO de uma empresa! Defina outro padrão antes de excluir.");
    return Gravar(d, [&] {
        for (const char* sql :
             {"delete from OS_STATUS_TRANSICAO where FK_OS_TIPO = :T", "delete from OS_STATUS where FK_OS_TIPO = :T",
              "delete from OS_CAMPO_VALOR where FK_TIPO_OS_CAMPO in (select CODIGO from OS_TIPO_CAMPO where FK_OS_TIPO = :T)",
              "delete from OS_TIPO_CAMPO where FK_OS_TIPO = :T",
              "delete from OS_CHECKLIST_TEMPLATE_ITEM where FK_TEMPLATE in (select CODIGO from OS_CHECKLIST_TEMPLATE where "
              "FK_OS_TIPO = :T)",
              "delete from OS_CHECKLIST_TEMPLATE where FK_OS_TIPO = :T", "delete from OS_TIPO where CODIGO = :T"})
            Executar(d, QLatin1String(sql), {{"T", tipo}});
    });
}

QString PodeSerPadraoOS(TDados& d, int tipo) {
    if (TextoDe(Valor(d, QStringLiteral("select coalesce(ATIVO, 'S') from OS_TIPO where CODIGO = :T"), {{"T", tipo}},
                      QStringLiteral("N"))) != QLatin1String("S"))
        return QString::fromUtf8("Tipo INATIVO não pode ser o padrão da empresa!");
    return {};
}

QString DefinirTipoPadraoOS(TDados& d, int tipo) {
    if (const QString erro = PodeSerPadraoOS(d, tipo); !erro.isEmpty()) return erro;
    return Gravar(d, [&] {
        Executar(d, QStringLiteral("update EMPRESA set FK_OS_TIPO_PADRAO = :T where CODIGO = :E"), {{"T", tipo}, {"E", d.idEmpresa}});
    });
}

namespace {
std::unique_ptr<TConsulta> Aberta(TDados& d, const QString& sql, int tipo = -1) {
    auto q = std::make_unique<TConsulta>(d.Conexao, sql);
    if (tipo >= 0) q->Param(QStringLiteral("T")) = tipo;
    q->Abrir();
    return q;
}
}  // namespace

std::unique_ptr<TConsulta> ListarTiposOS(TDados& d) {
    return Aberta(d, QStringLiteral("select CODIGO, DESCRICAO, coalesce(ATIVO, 'S') ATIVO from OS_TIPO order by CODIGO"));
}

std::unique_ptr<TConsulta> ListarStatusTipoOS(TDados& d, int tipo) {
    return Aberta(d,
                  QStringLiteral("select CODIGO, DESCRICAO, ORDEM, SITUACAO_ESPELHO, coalesce(DE_SISTEMA, 'N') DE_SISTEMA, "
                                 "coalesce(ATIVO, 'S') ATIVO from OS_STATUS where FK_OS_TIPO = :T order by ORDEM, CODIGO"),
                  tipo);
}

std::unique_ptr<TConsulta> ListarTransicoesTipoOS(TDados& d, int tipo) {
    return Aberta(d,
                  QStringLiteral("select T.CODIGO, T.FK_STATUS_DE, SD.DESCRICAO DESC_DE, T.FK_STATUS_PARA, SP.DESCRICAO DESC_PARA, coalesce(T.EXIGE_SUPERVISOR, 'N') "
                                 "EXIGE_SUPERVISOR, T.CAMPO_OBRIGATORIO, coalesce(T.EFEITO_ESTOQUE, 'N') EFEITO_ESTOQUE from "
                                 "OS_STATUS_TRANSICAO T left join OS_STATUS SD on SD.CODIGO = T.FK_STATUS_DE left join OS_STATUS SP "
                                 "on SP.CODIGO = T.FK_STATUS_PARA where T.FK_OS_TIPO = :T order by T.CODIGO"),
                  tipo);
}

std::unique_ptr<TConsulta> ListarCamposTipoOS(TDados& d, int tipo) {
    return Aberta(d,
                  QStringLiteral("select CODIGO, NOME, ROTULO, TIPO_DADO, coalesce(OBRIGATORIO, 'N') OBRIGATORIO, ORDEM, "
                                 "LISTA_VALORES, coalesce(ATIVO, 'S') ATIVO from OS_TIPO_CAMPO where FK_OS_TIPO = :T order by "
                                 "ORDEM, CODIGO"),
                  tipo);
}

std::unique_ptr<TConsulta> ListarChecklistsTipoOS(TDados& d, int tipo) {
    return Aberta(d,
                  QStringLiteral("select CODIGO, DESCRICAO, coalesce(ATIVO, 'S') ATIVO from OS_CHECKLIST_TEMPLATE where FK_OS_TIPO "
                                 "= :T order by CODIGO"),
                  tipo);
}

std::unique_ptr<TConsulta> ListarItensChecklistTipoOS(TDados& d, int checklist) {
    return Aberta(d,
                  QStringLiteral("select CODIGO, DESCRICAO, ORDEM, coalesce(ATIVO, 'S') ATIVO from OS_CHECKLIST_TEMPLATE_ITEM where "
                                 "FK_TEMPLATE = :T order by ORDEM, CODIGO"),
                  checklist);
}

TTipoOS LerTipoOS(TDados& d, int tipo) {
    TTipoOS t;
    TConsulta q = Ler(d,
                      QStringLiteral("select CODIGO, DESCRICAO, coalesce(NATUREZA_OBJETO, 'E'), coalesce(ATIVO, 'S'), "
                                     "coalesce(MOVIMENTA_ESTOQUE, 'S'), coalesce(FATURA_NFE, 'S'), coalesce(FATURA_NFSE, 'S'), "
                                     "coalesce(INICIA_ORCAMENTO, 'N'), coalesce(VALIDADE_ORCAMENTO_DIAS, 30), ROTULO_PROBLEMA, "
                                     "ROTULO_LAUDO, ROTULO_OBJETO, CIND_OP from OS_TIPO where CODIGO = :T"),
                      {{"T", tipo}});
    if (q.Vazia()) return t;
    auto s = [&](int c) { return q.Campo(c).ComoTexto().trimmed() == QLatin1String("S"); };
    t.Codigo = q.Campo(0).ComoInteiro();
    t.Descricao = q.Campo(1).ComoTexto().trimmed();
    t.Natureza = q.Campo(2).ComoTexto().trimmed();
    t.Ativo = s(3);
    t.MovimentaEstoque = s(4);
    t.FaturaNFe = s(5);
    t.FaturaNFSe = s(6);
    t.IniciaOrcamento = s(7);
    t.ValidadeOrcamento = q.Campo(8).ComoInteiro();
    t.RotuloProblema = q.Campo(9).ComoTexto().trimmed();
    t.RotuloLaudo = q.Campo(10).ComoTexto().trimmed();
    t.RotuloObjeto = q.Campo(11).ComoTexto().trimmed();
    t.CIndOp = q.Campo(12).ComoTexto().trimmed();
    return t;
}

int TipoPadraoDaEmpresaOS(TDados& d) {
    return InteiroDe(Valor(d, QStringLiteral("select coalesce(FK_OS_TIPO_PADRAO, 1) from EMPRESA where CODIGO = :E"),
                           {{"E", d.idEmpresa}}, 1));
}
