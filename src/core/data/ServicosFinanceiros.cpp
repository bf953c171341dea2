/*
 * Keeps the money side of sales in the database: cash-book rows and the counter-entries of
 * transfers, the reversal of a sale, boleto numbering, late interest and payment look-ups. The
 * work runs through the connection and the shared transaction held by TDados, so a commit made
 * here also ends whatever the caller had pending there. Some functions look at FBlocoAtomico and
 * leave the commit to the surrounding write when it is not zero. A reversal follows a fixed order:
 * confirm that the boletos permit it, undo the rows in one write, then delete the remittance
 * files. The cash-book rules are callbacks on the shared qryCaixa query, which pass what they saw
 * before a post or delete to the step after it.
 */
#include "core/data/ServicosFinanceiros.h"

#include "core/data/ConsultasDados.h"
#include "core/data/Dados.h"
#include "core/data/ServicosVizinhos.h"
#include "core/log/Log.h"
#include "platform/base/Excecao.h"
#include "platform/base/Relogio.h"
#include "platform/db/Consulta.h"

#include "platform/db/Transacao.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <memory>

namespace {
using TParams = QList<QPair<QString, QVariant>>;

// Entry dates, late days and the start of the payment rule all take today from Relogio, so they
// are judged by the same clock.
QDate Hoje() { return Relogio::Agora().date(); }

// Does nothing when no transaction is open, so it can follow a statement that ran outside one. The
// commit takes in all the work pending on the shared transaction, not just the last statement.
void Commitar(TDados& d) {
    if (d.Transacao.Ativa()) d.Transacao.Commit();
}

// Binds by name, without the colon, so the order of the list is free but each name must match a
// placeholder in the SQL.
void Vincular(TConsulta& q, const TParams& params) {
    for (const auto& [nome, valor] : params) q.Param(nome) = valor;
}

// Runs a statement on the default transaction and commits.
void ExecutarECommitar(TDados& d, const QString& sql, const TParams& params) {
    TConsulta q(d.Conexao, sql);
    Vincular(q, params);
    q.Executar();
    // There is no look at FBlocoAtomico here, so this helper suits only writes that stand by
    // themselves; limpaFlagCP shows the form for a write that may be part of a larger one.
    Commitar(d);
}

// The first column of the first row, or null.
QVariant Primeiro(TDados& d, const QString& sql, const TParams& params) {
    TConsulta q(d.Conexao, sql);
    Vincular(q, params);
    q.Abrir();
    // No row and a row whose first column is null both come back as null, so the caller cannot
    // tell them apart.
    return q.Vazia() ? QVariant() : q.Campo(0).Valor();
}

// Null reads as zero.
int InteiroOuZero(const QVariant& v) { return TCampo(QString(), v).ComoInteiro(); }
// This is what turns the null SUM of a sale without matching payments into 0 in BuscaValor.
Decimal DecimalOuZero(const QVariant& v) { return TCampo(QString(), v).ComoDecimal(); }

const QString kFinanceiro = QStringLiteral("Financeiro");

// A remittance is cancelled in the database; its file goes only after the
// write that cancelled it was committed.
void MarcarRemessaCancelada(TDados& d, const QString& idRemessa) {
    // Leaves the commit to the caller: DeletaRemessa commits right after it, and
    // DesfazerFinanceiroDaVenda runs it inside its atomic write.
    TConsulta q(d.Conexao, QStringLiteral("UPDATE CBR_REMESSA SET CANCELADA = 'S' WHERE ID_CBR_REMESSA_UUID = :ID"));
    q.Param(QStringLiteral("ID")) = idRemessa;
    q.Executar();
}

// A blank name, or a path that is not an existing file, is passed over in silence, so asking twice
// does no harm. A file that cannot be removed is only logged, because by then the database already
// has the remittance as cancelled.
void ApagarArquivoDaRemessa(const QString& arquivo) {
    const QFileInfo info(arquivo);
    if (arquivo.trimmed().isEmpty() || !info.isFile()) return;
    if (!QFile::remove(arquivo))
        LogAviso(kFinanceiro, QStringLiteral("arquivo de remessa nao apagado"), arquivo);
}

// The counter-entry of an older-style transfer (TRANSFERENCIA 1 and the
// destination in FK_CONTA1) is the row of the other account whose DOC names
// the outgoing row: "TRF." + its code.
struct TLinhaTransferencia {
    // The values stay as variants so that a null account, sale or company passes to the
    // counter-entry unchanged; the amounts become decimals only where they are compared or
    // written.
    QVariant codigo, empresa, fkconta, fkconta1, fkvenda, entrada, saida, doc;
    int transferencia = 0;
};

// Reads the query's current row, so it has to be called while the query still stands on the row
// being posted or deleted.
TLinhaTransferencia LinhaDoCaixa(TConsultaCompartilhada& q) {
    TLinhaTransferencia l;
    l.codigo = q.Valor(QStringLiteral("CODIGO"));
    l.empresa = q.Valor(QStringLiteral("EMPRESA"));
    l.fkconta = q.Valor(QStringLiteral("FKCONTA"));
    l.fkconta1 = q.Valor(QStringLiteral("FK_CONTA1"));
    l.fkvenda = q.Valor(QStringLiteral("FKVENDA"));
    l.entrada = q.Valor(QStringLiteral("ENTRADA"));
    l.saida = q.Valor(QStringLiteral("SAIDA"));
    l.doc = q.Valor(QStringLiteral("DOC"));
    l.transferencia = InteiroOuZero(q.Valor(QStringLiteral("TRANSFERENCIA")));
    return l;
}

// Expects the amounts already swapped for the counter-entry: money leaving takes the company's _D
// plan and money entering its _C plan. An entry of 50.00 with no outgoing amount gives
// ID_PLANO_TRANSFERENCIA_C. If both were positive the entry would win, as it is looked up last; if
// neither is, the plan is 0.
QVariant PlanoDaContrapartida(TDados& d, const QVariant& empresa, const Decimal& entrada, const Decimal& saida) {
    QVariant plano = 0;
    if (saida > Decimal())
        plano = Primeiro(d, QStringLiteral("SELECT ID_PLANO_TRANSFERENCIA_D FROM EMPRESA WHERE CODIGO = :E"),
                         {{QStringLiteral("E"), empresa}});
    if (entrada > Decimal())
        plano = Primeiro(d, QStringLiteral("SELECT ID_PLANO_TRANSFERENCIA_C FROM EMPRESA WHERE CODIGO = :E"),
                         {{QStringLiteral("E"), empresa}});
    return plano;
}

// FKCONTA is the account of the row that was posted, not the one the counter-entry is written in,
// so the text names the other side of the transfer.
QString HistoricoDaContrapartida(const TLinhaTransferencia& l) {
    return QString::fromUtf8("TRANSFERENCIA P/ CAIXA Nº") + l.fkconta.toString();
}

// Mirrors the posted row in the other account. Row 120 with SAIDA 50.00, FKCONTA 1 and FK_CONTA1 2
// gives a row with ENTRADA 50.00, FKCONTA 2, FK_PAI 1 and DOC "TRF.120". That DOC is the link by
// which AcertarContrapartida and ApagarParDaTransferencia find the pair again, so its format must
// stay the same in all three. The commit is left to FecharEscritaDoCaixa.
void InserirContrapartida(TDados& d, const TLinhaTransferencia& l) {
    const Decimal entrada = DecimalOuZero(l.saida), saida = DecimalOuZero(l.entrada);
    TConsulta q(d.Conexao,
                QStringLiteral("INSERT INTO CAIXA (CODIGO, EMISSAO, DOC, FKPLANO, FKCONTA, HISTORICO, ENTRADA, SAIDA, SALDO, "
                               "FK_PAI, BLOQUEADO, FKVENDA, EMPRESA, TRANSFERENCIA, DT_CADASTRO) VALUES (:CODIGO, :EMISSAO, "
                               ":DOC, :FKPLANO, :FKCONTA, :HISTORICO, :ENTRADA, :SAIDA, 0, :FK_PAI, 'S', :FKVENDA, :EMPRESA, "
                               "1, :CADASTRO)"));
    Vincular(q, {{QStringLiteral("CODIGO"), d.Numerador(QStringLiteral("CAIXA"), QStringLiteral("CODIGO"), QStringLiteral("N"))},
                 {QStringLiteral("EMISSAO"), Hoje()},
                 {QStringLiteral("CADASTRO"), Hoje()},
                 {QStringLiteral("DOC"), QStringLiteral("TRF.") + l.codigo.toString()},
                 {QStringLiteral("FKPLANO"), PlanoDaContrapartida(d, l.empresa, entrada, saida)},
                 {QStringLiteral("FKCONTA"), l.fkconta1},
                 {QStringLiteral("HISTORICO"), HistoricoDaContrapartida(l)},
                 {QStringLiteral("ENTRADA"), QVariant::fromValue(entrada)},
                 {QStringLiteral("SAIDA"), QVariant::fromValue(saida)},
                 {QStringLiteral("FK_PAI"), l.fkconta},
                 {QStringLiteral("FKVENDA"), l.fkvenda},
                 {QStringLiteral("EMPRESA"), l.empresa}});
    q.Executar();
}

// An edited transfer keeps its counter-entry in step: amount and accounts.
void AcertarContrapartida(TDados& d, const TLinhaTransferencia& l) {
    // The amounts are crossed as in InserirContrapartida: what left one account entered the other.
    const Decimal entrada = DecimalOuZero(l.saida), saida = DecimalOuZero(l.entrada);
    TConsulta q(d.Conexao,
                QStringLiteral("UPDATE CAIXA SET ENTRADA = :ENTRADA, SAIDA = :SAIDA, FKCONTA = :FKCONTA, FK_PAI = :FK_PAI, "
                               "FKPLANO = :FKPLANO, HISTORICO = :HISTORICO WHERE DOC = :DOC AND TRANSFERENCIA = 1 "
                               "AND CODIGO <> :CODIGO"));
    // CODIGO is bound to the edited row itself, so the update cannot fall on that row even if its
    // own DOC held the same text.
    Vincular(q, {{QStringLiteral("ENTRADA"), QVariant::fromValue(entrada)},
                 {QStringLiteral("SAIDA"), QVariant::fromValue(saida)},
                 {QStringLiteral("FKCONTA"), l.fkconta1},
                 {QStringLiteral("FK_PAI"), l.fkconta},
                 {QStringLiteral("FKPLANO"), PlanoDaContrapartida(d, l.empresa, entrada, saida)},
                 {QStringLiteral("HISTORICO"), HistoricoDaContrapartida(l)},
                 {QStringLiteral("DOC"), QStringLiteral("TRF.") + l.codigo.toString()},
                 {QStringLiteral("CODIGO"), l.codigo}});
    q.Executar();
}

// Either row of an older-style transfer takes the other with it: the
// outgoing row's counter-entry names it in DOC, and a counter-entry names
// its outgoing row the same way.
void ApagarParDaTransferencia(TDados& d, const TLinhaTransferencia& l) {
    TConsulta q(d.Conexao, QStringLiteral("DELETE FROM CAIXA WHERE TRANSFERENCIA = 1 AND CODIGO <> :CODIGO AND "
                                          "(DOC = :DOC OR 'TRF.' || CODIGO = :DOC_PROPRIO)"));
    // The two tests work in opposite directions. Deleting outgoing row 120 removes the row whose
    // DOC is "TRF.120"; deleting that counter-entry, which carries "TRF.120" as its own DOC,
    // removes row 120 because 'TRF.' || 120 equals it. A row with an empty DOC matches nothing by
    // the second test, since its left side starts with "TRF.".
    Vincular(q, {{QStringLiteral("CODIGO"), l.codigo},
                 {QStringLiteral("DOC"), QStringLiteral("TRF.") + l.codigo.toString()},
                 {QStringLiteral("DOC_PROPRIO"), l.doc.toString().trimmed()}});
    q.Executar();
}

// The row and its counter-entry reach the database in one commit; a failure
// undoes both, so no account is left with half a transfer.
void FecharEscritaDoCaixa(TDados& d, const std::function<void()>& escrever) {
    // The post or delete made by the shared query is still pending in this transaction when the
    // counter-entry is written, which is why one commit or one rollback covers both. The original
    // error is thrown on, so the caller learns that the write failed.
    try {
        escrever();
        // Reached also when escrever wrote nothing: a row that is not a transfer still has to be
        // committed.
        Commitar(d);
    } catch (...) {
        DesfazerEmSilencio(d.Transacao);
        throw;
    }
}
}

// The first number is in cents and the second is the count of decimal places: 99999999999 with 2
// places is 999,999,999.99. The text in TextoDoTetoEmReais states the same limit and has to change
// with it.
Decimal TetoDoValorEmReais() { return Decimal(99999999999, 2); }
QString TextoDoTetoEmReais() { return QStringLiteral("R$ 999.999.999,99"); }

// Installs the callbacks that run around a post and a delete on qryCaixa. They hold a plain
// pointer to TDados, which must therefore outlive the query's use of them. The two shared pointers
// carry what was seen before the write to the callback after it: whether the post is an insert,
// and the row about to be deleted.
void InstalarRegrasDoCaixa(TConsultasDados& c) {
    TDados* pd = &c.Dados();
    TConsultaCompartilhada& caixa = c.Q(QStringLiteral("qryCaixa"));
    caixa.AoNovo = [](TConsultaCompartilhada& q) { q.Definir(QStringLiteral("DT_CADASTRO"), Hoje()); };
    auto novo = std::make_shared<bool>(false);
    auto apagada = std::make_shared<TLinhaTransferencia>();
    // A statement run outside a transaction commits by itself: the row is
    // written inside one, and the query commits nothing on its own; the row and
    // its counter-entry are committed together after the post.
    caixa.AntesDePostar = [pd, novo](TConsultaCompartilhada& q) {
        *novo = q.Estado() == TEstadoConsulta::Inserindo;
        // A transaction that is already open is joined rather than restarted, so its earlier work
        // is committed, or undone, together with this row.
        if (!pd->Transacao.Ativa()) pd->Transacao.Iniciar();
    };
    caixa.DepoisDePostar = [pd, novo](TConsultaCompartilhada& q) {
        // Whether the row was new is known from the flag taken before the post, and it decides
        // between creating a counter-entry and correcting the existing one.
        const bool inserida = *novo;
        *novo = false;
        const TLinhaTransferencia l = LinhaDoCaixa(q);
        FecharEscritaDoCaixa(*pd, [&] {
            // Only rows with TRANSFERENCIA 1 have a counter-entry here; for the others the write
            // is just the commit of the row itself.
            if (l.transferencia != 1) return;
            if (inserida)
                InserirContrapartida(*pd, l);
            else
                AcertarContrapartida(*pd, l);
        });
    };
    // The row is copied before the delete because its code and DOC are what find the other half of
    // the transfer, and afterwards the query no longer stands on it.
    caixa.AntesDeExcluir = [pd, apagada](TConsultaCompartilhada& q) {
        *apagada = LinhaDoCaixa(q);
        if (!pd->Transacao.Ativa()) pd->Transacao.Iniciar();
    };
    caixa.DepoisDeExcluir = [pd, apagada](TConsultaCompartilhada&) {
        const TLinhaTransferencia l = *apagada;
        FecharEscritaDoCaixa(*pd, [&] {
            if (l.transferencia == 1) ApagarParDaTransferencia(*pd, l);
        });
    };
}

// SELECT 1 cannot give a null column, so a null from Primeiro can only mean that the sale has no
// return in situation A or F.
bool VendaTemDevolucaoAtiva(TDados& d, int venda) {
    return !Primeiro(d,
                     QStringLiteral("SELECT FIRST 1 1 FROM DEVOLUCAO_MASTER WHERE FK_VENDA = :V AND SITUACAO IN ('A', 'F')"),
                     {{QStringLiteral("V"), venda}})
                .isNull();
}

// Takes the lowest CODIGO among the sale's rows outside situations G, O and R, and a missing or
// null number reads as 0, hence false. NFCeQueTravaVenda differs: it looks only at rows with a
// positive number and takes the highest CODIGO.
bool checanfce(TDados& d, int venda) {
    try {
        const QVariant numero = Primeiro(d,
                                         QStringLiteral("SELECT FIRST 1 NUMERO FROM NFCE_MASTER WHERE FK_VENDA = :V "
                                                        "AND SITUACAO NOT IN ('G', 'O', 'R') ORDER BY CODIGO"),
                                         {{QStringLiteral("V"), venda}});
        return InteiroOuZero(numero) > 0;
    } catch (const std::exception& e) {
        // Standard exceptions leave here as an Excecao with the same message, so the caller has
        // one type to handle.
        throw Excecao(MensagemDaExcecao(e));
    }
}

bool NFCeQueTravaVenda(TDados& d, int venda, int& numero, QString& serie, QString& situacao) {
    // The outputs are cleared before the query, so a false answer leaves 0 and empty texts, not
    // values from an earlier call.
    numero = 0;
    serie.clear();
    situacao.clear();
    auto q = d.ConsultaDoConfirmado(QStringLiteral("SELECT FIRST 1 NUMERO, SERIE, SITUACAO FROM NFCE_MASTER WHERE FK_VENDA = :V "
                                                   "AND COALESCE(NUMERO, 0) > 0 AND SITUACAO NOT IN ('G', 'O', 'R') "
                                                   "ORDER BY CODIGO DESC"));
    q->Param(QStringLiteral("V")) = venda;
    q->Abrir();
    if (q->Vazia()) return false;
    numero = q->Campo(QStringLiteral("NUMERO")).ComoInteiro();
    serie = q->Campo(QStringLiteral("SERIE")).ComoTexto().trimmed();
    situacao = q->Campo(QStringLiteral("SITUACAO")).ComoTexto().trimmed();
    return true;
}

// The comparison is exact, so the code must come trimmed, as NFCeQueTravaVenda gives it. A letter
// without a name here is not an error: "E" gives "na situação E".
QString DescricaoSituacaoNFCe(const QString& situacao) {
    if (situacao == QLatin1String("T")) return QStringLiteral("autorizada");
    if (situacao == QLatin1String("C")) return QStringLiteral("cancelada");
    if (situacao == QLatin1String("I")) return QStringLiteral("inutilizada");
    if (situacao == QLatin1String("X")) return QStringLiteral("denegada");
    if (situacao == QLatin1String("D")) return QStringLiteral("em duplicidade na Sefaz");
    return QString::fromUtf8("na situação ") + situacao;
}

namespace {
// Without the boleto module nobody can write a registered boleto off at the
// bank: reversing its sale here would leave the customer charged.
bool BoletosRegistradosSemBaixa(TDados& d, int venda, QString& mensagem) {
    // LIST joins the codes of all matching titles in a single row, such as "12, 15". With no match
    // it gives null, which ends as an empty text and means that nothing holds the reversal back;
    // mensagem is then left as it was.
    TConsulta q(d.Conexao, QStringLiteral("SELECT LIST(CODIGO, ', ') FROM CRECEBER WHERE FK_VENDA = :VD AND TIPO = 'B' "
                                          "AND REGISTRO_STATUS IN ('R', 'P')"));
    q.Param(QStringLiteral("VD")) = venda;
    q.Abrir();
    const QString titulos = q.Vazia() ? QString() : q.Campo(0).ComoTexto().trimmed();
    if (titulos.isEmpty()) return false;
    mensagem = QString::fromUtf8("A venda tem boleto registrado no banco (título %1), e a baixa de boletos no banco "
                                 "não está disponível neste programa.")
                   .arg(titulos);
    return true;
}

struct TRemessaDaVenda {
    QString arquivo, id;
};

// Every remittance that holds one of the sale's receivables, once each.
QList<TRemessaDaVenda> RemessasDaVenda(TDados& d, int venda) {
    TConsulta r(d.Conexao, QStringLiteral("SELECT REMESSA_ARQUIVO, ID_CBR_REMESSA_UUID FROM CRECEBER WHERE FK_VENDA=:VD "
                                          "ORDER BY CODIGO"));
    r.Param(QStringLiteral("VD")) = venda;
    r.Abrir();
    QList<TRemessaDaVenda> remessas;
    for (r.Primeiro(); !r.Eof(); r.Proximo()) {
        const TRemessaDaVenda rem{r.Campo(0).ComoTexto().trimmed(), r.Campo(1).ComoTexto().trimmed()};
        // A receivable that never went into a remittance has both fields blank. One of them is
        // enough to keep the entry: the id marks the database row, and the file name serves the
        // later deletion.
        if (rem.arquivo.isEmpty() && rem.id.isEmpty()) continue;
        // Both fields must agree to count as a repeat. Three receivables with the same file and id
        // give one entry, while the same file under another id gives a second.
        const bool repetida = std::any_of(remessas.cbegin(), remessas.cend(), [&](const TRemessaDaVenda& x) {
            return x.arquivo == rem.arquivo && x.id == rem.id;
        });
        if (!repetida) remessas.append(rem);
    }
    return remessas;
}
}  // namespace

// Has to run before anything is undone: its only way to refuse is to throw, and the message tells
// the user that the sale was not cancelled.
void ConfirmarEstornoFinanceiro(TDados& d, int venda) {
    TServicosVizinhos& vizinhos = ServicosVizinhos();
    QString mensagem;
    // The two sources answer in opposite senses. The hook gives true when the reversal may go on,
    // while BoletosRegistradosSemBaixa gives true when it may not, hence the negation on the hook
    // alone. The database check is used only when no hook is installed.
    const bool recusado = vizinhos.GanchoEstornoFinanceiro ? !vizinhos.GanchoEstornoFinanceiro(venda, mensagem)
                                                           : BoletosRegistradosSemBaixa(d, venda, mensagem);
    if (recusado)
        throw Excecao(mensagem + QStringLiteral("\r\n\r\n") +
                      QString::fromUtf8("A venda NAO foi cancelada. Resolva a cobrança no banco (ou tente de novo) "
                                        "antes de cancelar."));
}

// Undoes the rows and returns the remittance file names without touching the files; the caller
// passes them to ApagarArquivosDeRemessa afterwards. The list may hold empty names, which the
// deletion skips.
QStringList DesfazerFinanceiroDaVenda(TDados& d, int venda) {
    // The audit entry stands apart from the write below: if it fails, the error is logged and the
    // reversal goes on.
    try {
        ServicosVizinhos().RegistrarEstornoFinanceiro(venda, d.idUsuario, QString());
    } catch (const std::exception& e) {
        LogErro(kFinanceiro, QStringLiteral("auditoria do estorno falhou"), MensagemDaExcecao(e));
    }
    // Must be read before the deletes, because the file names and ids live in the CRECEBER rows
    // that the write removes.
    const QList<TRemessaDaVenda> remessas = RemessasDaVenda(d, venda);
    // One write: a failure half-way leaves the sale's money as it was.
    static const char* const apagar[] = {
        "DELETE FROM CAIXA WHERE FKVENDA=:VD",
        "DELETE FROM CRECEBER WHERE FK_VENDA=:VD",
        "DELETE FROM PESSOA_CONTA WHERE FKVENDA=:VD",
        "DELETE FROM CONTAS_MOVIMENTO WHERE FKVENDA=:VD",
        "DELETE FROM CLIENTE_CREDITO WHERE FK_VENDA=:VD AND TIPO='U'",
    };
    d.GravarAtomico(QStringLiteral("estorno financeiro venda %1").arg(venda), [&] {
        // An entry with only a file name has no id to mark as cancelled, but its file is still
        // returned for deletion.
        for (const TRemessaDaVenda& r : remessas)
            if (!r.id.isEmpty()) MarcarRemessaCancelada(d, r.id);
        // Each statement in the list takes :VD as its one parameter, and the loop relies on that.
        // CondicaoVendaTemFinanceiro tests the same five tables, with the same TIPO 'U' limit on
        // CLIENTE_CREDITO, so a table added to one belongs in the other too.
        for (const char* sql : apagar) {
            TConsulta q(d.Conexao, QLatin1String(sql));
            q.Param(QStringLiteral("VD")) = venda;
            q.Executar();
        }
    });
    QStringList arquivos;
    for (const TRemessaDaVenda& r : remessas) arquivos << r.arquivo;
    return arquivos;
}

// Meant for after the undo has been written: a rollback brings rows back, but not files.
void ApagarArquivosDeRemessa(const QStringList& arquivos) {
    for (const QString& a : arquivos) ApagarArquivoDaRemessa(a);
}

// Builds a condition to be placed inside other queries. The argument goes into the SQL text as it
// stands, in all five places, so it has to be a column name or a parameter marker such as ":VD",
// not a value typed by a user.
QString CondicaoVendaTemFinanceiro(const QString& venda) {
    return QStringLiteral("(EXISTS(SELECT 1 FROM CAIXA WHERE FKVENDA = %1) OR EXISTS(SELECT 1 FROM CRECEBER WHERE FK_VENDA = "
                          "%1) OR EXISTS(SELECT 1 FROM PESSOA_CONTA WHERE FKVENDA = %1) OR EXISTS(SELECT 1 FROM "
                          "CONTAS_MOVIMENTO WHERE FKVENDA = %1) OR EXISTS(SELECT 1 FROM CLIENTE_CREDITO WHERE FK_VENDA = "
                          "%1 AND TIPO = 'U'))")
        .arg(venda);
}

bool VendaTemFinanceiro(TDados& d, int venda) {
    // RDB$DATABASE is Firebird's one-row system table, so the query gives one row when the
    // condition holds and none when it does not. The marker appears five times but is bound once
    // by its name.
    TConsulta q(d.Conexao, QStringLiteral("SELECT 1 FROM RDB$DATABASE WHERE ") + CondicaoVendaTemFinanceiro(QStringLiteral(":VD")));
    q.Param(QStringLiteral("VD")) = venda;
    q.Abrir();
    return !q.Vazia();
}

// The confirmation comes first because it can throw, and at that point neither rows nor files have
// been touched.
void EstornaFinanceiro(TDados& d, int venda) {
    ConfirmarEstornoFinanceiro(d, venda);
    // Inside a caller's write (the sale's money undone and posted again) the
    // undo belongs to that write and commits with it.
    if (d.FBlocoAtomico == 0) Commitar(d);
    const QStringList arquivos = DesfazerFinanceiroDaVenda(d, venda);
    ApagarArquivosDeRemessa(arquivos);
}

// QtdAtual goes to qtd_atual and QtdFiscal to e_medio, and only for op 0; any other op returns
// without a write or a commit.
void EstornaEstoque(TDados& d, int produto, const Decimal& QtdAtual, const Decimal& QtdFiscal, int op) {
    if (op != 0) return;
    // A null quantity plus anything stays null and the reversal would vanish:
    // it counts from zero.
    ExecutarECommitar(d,
                      QStringLiteral("update produto set qtd_atual = qtd_atual + :qtd, e_medio = coalesce(e_medio, 0) "
                                     "+ :qtd1 where codigo=:cod"),
                      {{QStringLiteral("qtd"), QVariant::fromValue(QtdAtual)},
                       {QStringLiteral("qtd1"), QVariant::fromValue(QtdFiscal)},
                       {QStringLiteral("cod"), produto}});
}

// Clears sales left in situation X without item lines, and only those whose FK_MESA is null or 0.
// vendaCorrente is spared because a sale just being started may have no items yet either. A caixa
// of 0 or less deletes nothing.
void LimpaReservadasVazias(TDados& d, int caixa, int vendaCorrente) {
    if (caixa <= 0) return;
    ExecutarECommitar(d,
                      QStringLiteral("DELETE FROM VENDAS_MASTER WHERE SITUACAO = 'X' AND FK_CAIXA = :CAIXA AND "
                                     "CODIGO <> :CORRENTE AND (FK_MESA IS NULL OR FK_MESA = 0) AND NOT EXISTS "
                                     "(SELECT 1 FROM VENDAS_DETALHE WHERE FKVENDA = VENDAS_MASTER.CODIGO)"),
                      {{QStringLiteral("CAIXA"), caixa}, {QStringLiteral("CORRENTE"), vendaCorrente}});
}

// Selects by NSU alone, so all payment rows with that number are cleared, whichever sale they
// belong to. The rows and their amounts stay; only the TEF data goes.
void LimpaTEF(TDados& d, const QString& nsu) {
    ExecutarECommitar(d,
                      QStringLiteral("UPDATE VENDAS_FPG SET NSU = NULL, INDICE = NULL, REDE = NULL, REDECNPJ = NULL, "
                                     "FEZ_TEF = 'N' WHERE NSU = :NSU"),
                      {{QStringLiteral("NSU"), nsu}});
}

// FKRECEBER is the column that InsereCaixa fills from IDCR, so this removes the cash-book rows
// posted for that receivable.
void LimpaCaixa(TDados& d, int receber) {
    ExecutarECommitar(d, QStringLiteral("DELETE FROM CAIXA WHERE FKRECEBER = :R"), {{QStringLiteral("R"), receber}});
}

void DeletaRemessa(TDados& d, const QString& arquivo, const QString& idRemessa) {
    // The database first: a failed write keeps the file, so nothing is lost.
    MarcarRemessaCancelada(d, idRemessa);
    Commitar(d);
    ApagarArquivoDaRemessa(arquivo);
}

// Posts incoming money only: ENTRADA comes from the caller and SAIDA is written as 0.00. It has no
// commit of its own, so with a transaction open the caller has to commit. The insert does not pass
// through qryCaixa, so the rules installed there do not run and no counter-entry is created, even
// with TRANSFERENCIA 1.
void InsereCaixa(TDados& d, const TLancamentoCaixa& l) {
    TConsulta q(d.Conexao,
                QStringLiteral("INSERT INTO CAIXA (CODIGO, EMISSAO, DOC, FKPLANO, FKCONTA, HISTORICO, ENTRADA, SAIDA, "
                               "TRANSFERENCIA, HORA_EMISSAO, ECARTAO, ID_USUARIO, EMPRESA, FKRECEBER, DT_CADASTRO, "
                               "TIPO_MOVIMENTO, FPG) VALUES (:CODIGO, :EMISSAO, :DOC, :FKPLANO, :FKCONTA, :HISTORICO, "
                               ":ENTRADA, :SAIDA, :TRANSFERENCIA, :HORA_EMISSAO, :ECARTAO, :ID_USUARIO, :EMPRESA, "
                               ":FKRECEBER, :DT_CADASTRO, :TIPO_MOVIMENTO, :FPG)"));
    // One reading of the clock serves both date and time, so a post around midnight cannot pair
    // one day's date with the next day's hour.
    const QDateTime agora = Relogio::Agora();
    Vincular(q, {{QStringLiteral("CODIGO"), d.Numerador(QStringLiteral("CAIXA"), QStringLiteral("CODIGO"), QStringLiteral("N"))},
                 {QStringLiteral("EMISSAO"), agora.date()},
                 {QStringLiteral("DOC"), l.DOC},
                 {QStringLiteral("FKPLANO"), l.FKPLANO},
                 {QStringLiteral("FKCONTA"), l.FKCONTA},
                 {QStringLiteral("HISTORICO"), l.HISTORICO},
                 {QStringLiteral("ENTRADA"), QVariant::fromValue(l.ENTRADA)},
                 {QStringLiteral("SAIDA"), QVariant::fromValue(Decimal(0, 2))},
                 {QStringLiteral("TRANSFERENCIA"), l.TRANSFERENCIA},
                 {QStringLiteral("HORA_EMISSAO"), agora.time()},
                 {QStringLiteral("ECARTAO"), l.ECARTAO},
                 {QStringLiteral("ID_USUARIO"), l.ID_USUARIO},
                 {QStringLiteral("EMPRESA"), l.Empresa},
                 {QStringLiteral("FKRECEBER"), l.IDCR},
                 {QStringLiteral("DT_CADASTRO"), agora.date()},
                 {QStringLiteral("TIPO_MOVIMENTO"), l.TIPO_MOVIMENTO},
                 {QStringLiteral("FPG"), l.FPG}});
    q.Executar();
}

// On true, q is left open on its rows for the caller to use. On false, mensagem holds the reason,
// either a failed query or an empty result; errors from opening it are not thrown on. A tipo of 0
// reads the stored summary, and any other value adds up the products of the finished sales.
bool PrepararConsultaResumoCaixa(TDados& d, int tipo, int lote, int usuario, TConsulta& q, QString& mensagem) {
    (void)d;
    mensagem.clear();
    if (tipo == 0)
        q.DefinirSQL(QStringLiteral("SELECT * FROM resumo_caixa WHERE lote = :LOTE AND usuario = :USUARIO "
                                    "ORDER BY flag, historico"));
    else
        q.DefinirSQL(QStringLiteral(
            "SELECT P.CODIGO, P.DESCRICAO, P.UNIDADE, SUM(VD.QTD) AS QTD, SUM(VD.TOTAL) AS TOTAL "
            "FROM VENDAS_DETALHE VD JOIN VENDAS_MASTER VM ON VM.CODIGO = VD.FKVENDA "
            "JOIN PRODUTO P ON P.CODIGO = VD.ID_PRODUTO "
            "WHERE VM.LOTE = :LOTE AND VM.FK_USUARIO = :USUARIO AND VM.SITUACAO = 'F' "
            "GROUP BY P.CODIGO, P.DESCRICAO, P.UNIDADE ORDER BY P.DESCRICAO"));
    // Both statements use the same two parameter names, so this binding serves either; a new
    // variant has to keep them.
    q.Param(QStringLiteral("LOTE")) = lote;
    q.Param(QStringLiteral("USUARIO")) = usuario;
    try {
        q.Abrir();
    } catch (const std::exception& e) {
        mensagem = QStringLiteral("Erro ao executar consulta: ") + MensagemDaExcecao(e);
        return false;
    }
    if (!q.Vazia()) return true;
    mensagem = QString::fromUtf8("Não exite dados Para Exibir!!");
    return false;
}

// The answer covers the whole sale: one form with a positive amount and either USA_TEF or
// USA_SUPERTEF at "S" is enough. The LEFT JOIN keeps payments whose form is no longer registered,
// but their null marks do not count.
bool VendaPagaComTEF(TDados& d, int venda, int forma, const QString& flag) {
    (void)forma;
    // Any flag other than exactly "S" answers false without reaching the database.
    if (flag != QLatin1String("S")) return false;
    TConsulta q(d.Conexao,
                QStringLiteral("SELECT vfpg.id_forma AS CODIGO, COALESCE(SUM(VFPG.valor),0) AS TOTAL, fpg.USA_TEF, "
                               "fpg.USA_SUPERTEF FROM vendas_fpg vfpg LEFT JOIN forma_pagamento fpg ON fpg.codigo = "
                               "vfpg.id_forma WHERE vfpg.vendas_master = :VENDA and VFPG.valor > 0 AND vfpg.tipo IN "
                               "('C', 'E', 'I', 'R', 'O', 'P', 'A') GROUP BY vfpg.id_forma, fpg.USA_TEF, fpg.USA_SUPERTEF"));
    q.Param(QStringLiteral("VENDA")) = venda;
    q.Abrir();
    for (q.Primeiro(); !q.Eof(); q.Proximo()) {
        if (q.Campo(QStringLiteral("USA_TEF")).ComoTexto().trimmed() == QLatin1String("S") ||
            q.Campo(QStringLiteral("USA_SUPERTEF")).ComoTexto().trimmed() == QLatin1String("S"))
            return true;
    }
    return false;
}

// Rows of zero or less are left out of the sum: payments of 50.00, 20.00 and -10.00 of the same
// type give 70.00.
Decimal BuscaValor(TDados& d, int venda, const QString& tipo) {
    return DecimalOuZero(Primeiro(d,
                                  QStringLiteral("SELECT SUM(VALOR) FROM VENDAS_FPG WHERE VENDAS_MASTER = :V AND TIPO = :T "
                                                 "AND VALOR > 0"),
                                  {{QStringLiteral("V"), venda}, {QStringLiteral("T"), tipo}}));
}

// A result of 0 means that no payment form has this type, so callers must not use it as a code.
int buscafpg(TDados& d, const QString& tipo) {
    return InteiroOuZero(Primeiro(d, QStringLiteral("SELECT FIRST 1 CODIGO FROM FORMA_PAGAMENTO WHERE TIPO = :T"),
                                  {{QStringLiteral("T"), tipo}}));
}

// Here 0 can mean either that no form has the type or that its interval is null or zero.
int BuscaIntervalo(TDados& d, const QString& tipo) {
    return InteiroOuZero(Primeiro(d, QStringLiteral("SELECT FIRST 1 INTERVALO FROM FORMA_PAGAMENTO WHERE TIPO = :T"),
                                  {{QStringLiteral("T"), tipo}}));
}

// A failed read is logged and counts as a rate of 0, the same answer as for an unknown form, so
// the caller can go on with its calculation.
Decimal BuscaTaxaCartao(TDados& d, int forma) {
    try {
        return DecimalOuZero(Primeiro(d, QStringLiteral("SELECT TAXA FROM FORMA_PAGAMENTO WHERE CODIGO = :C"),
                                      {{QStringLiteral("C"), forma}}));
    } catch (const std::exception& e) {
        LogAviso(kFinanceiro, QStringLiteral("taxa do cartao ilegivel"), MensagemDaExcecao(e));
        return Decimal();
    }
}

// As in buscafpg, 0 means that no form was found for the shortcut.
int GetIdFormaForAtalho(TDados& d, const QString& atalho) {
    return InteiroOuZero(Primeiro(d, QStringLiteral("SELECT FIRST 1 CODIGO FROM FORMA_PAGAMENTO WHERE ATALHO = :A"),
                                  {{QStringLiteral("A"), atalho}}));
}

// Rounds first and then swaps the point for a comma: 1234.567 gives "1234,57".
QString DoisDecimais(const Decimal& valor) { return valor.Arredondado(2).ParaTexto().replace('.', ','); }

// Each receivable adds a space, its due date, another space and its amount, so a text that is not
// empty starts with a space. A sale without receivables gives an empty text.
QString GetParcelas(TDados& d, int venda) {
    TConsulta q(d.Conexao, QStringLiteral("select cr.dtvencimento, cr.valor from creceber cr where cr.fk_venda=:id"));
    q.Param(QStringLiteral("id")) = venda;
    q.Abrir();
    QString texto;
    for (q.Primeiro(); !q.Eof(); q.Proximo())
        texto += QLatin1Char(' ') + q.Campo(0).ComoData().toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char(' ') +
                 DoisDecimais(q.Campo(1).ComoDecimal());
    return texto;
}

// The conditions are tested one after another and the first that fails ends with false: a company
// row, UF "CE", a CRT other than 4 and OBRIG_VINC_PAG "S". Only then does the start date count.
bool VinculacaoPagObrigatoriaCE(TDados& d) {
    TConsulta q(d.Conexao, QStringLiteral("SELECT FIRST 1 UF, CRT, OBRIG_VINC_PAG, DT_VIGENCIA_VINC_PAG FROM EMPRESA"));
    q.Abrir();
    if (q.Vazia()) return false;
    if (q.Campo(QStringLiteral("UF")).ComoTexto().trimmed() != QLatin1String("CE")) return false;
    if (q.Campo(QStringLiteral("CRT")).ComoTexto().trimmed() == QLatin1String("4")) return false;
    if (q.Campo(QStringLiteral("OBRIG_VINC_PAG")).ComoTexto().trimmed() != QLatin1String("S")) return false;
    const TCampo inicio = q.Campo(QStringLiteral("DT_VIGENCIA_VINC_PAG"));
    // A null start date means the obligation already applies; with a date, it applies from that
    // day itself onwards.
    return inicio.EhNulo() || Hoje() >= inicio.ComoData();
}

QDate DataVigenciaGrupoVincPag(const QString& grupo, const QDate& dataInformada) {
    // A date that was filled in wins over the group. The day compared here is day zero of Delphi
    // dates, so it and anything earlier count as not filled in.
    if (dataInformada.isValid() && dataInformada > QDate(1899, 12, 30)) return dataInformada;
    bool ok = false;
    int numero = grupo.trimmed().toInt(&ok);
    // Text that is not a number is taken as group 3, and numbers other than 1 and 2 end at the
    // same last date: "abc", an empty text and "7" all give it, while " 2 " is trimmed and gives
    // the date of group 2.
    if (!ok) numero = 3;
    if (numero == 1) return QDate(2026, 1, 5);
    if (numero == 2) return QDate(2026, 3, 2);
    return QDate(2026, 7, 1);
}

// The grace period decides only whether there is a delay; it is not taken off the count. Due on
// the 10th with 5 days of grace, the 15th gives 0 and the 16th gives 6, not 1. An invalid date
// gives 0.
Decimal DiasAtraso(const QDate& vencimento, const QDate& atual, int carencia) {
    if (!vencimento.isValid() || !atual.isValid()) return Decimal();
    if (atual <= vencimento.addDays(carencia)) return Decimal();
    return Decimal::DeInteiro(vencimento.daysTo(atual));
}

// Works on the current row of the shared qryCR, which must already stand on the receivable. The
// result is late days times JUROS_DIA, so 6 days at 0.50 give 3.00; the receivable's own amount
// takes no part.
Decimal CalculaJuros(TDados& d) {
    TConsultaCompartilhada& cr = ConsultasDe(d).Q(QStringLiteral("qryCR"));
    TConsulta e(d.Conexao, QStringLiteral("SELECT CARENCIA_JUROS, JUROS_DIA FROM EMPRESA WHERE CODIGO = :E"));
    e.Param(QStringLiteral("E")) = d.idEmpresa;
    e.Abrir();
    // A company without a row counts as no grace and no daily interest, and a null JUROS_DIA also
    // makes the result 0.
    const int carencia = e.Vazia() ? 0 : e.Campo(0).ComoInteiro();
    const Decimal jurosDia = e.Vazia() || e.Campo(1).EhNulo() ? Decimal() : e.Campo(1).ComoDecimal();
    return DiasAtraso(cr.Campo(QStringLiteral("DTVENCIMENTO")).ComoData(), Hoje(), carencia) * jurosDia;
}

// Commits at once through ExecutarECommitar, whereas limpaFlagCP waits when it runs inside an
// atomic write.
void limpaFlagCR(TDados& d, int cliente) {
    ExecutarECommitar(d, QStringLiteral("UPDATE CRECEBER SET FLAG = 'N' WHERE FKCLIENTE = :P"), {{QStringLiteral("P"), cliente}});
}

void limpaFlagCP(TDados& d, int fornecedor) {
    TConsulta q(d.Conexao, QStringLiteral("UPDATE CPAGAR SET FLAG = 'N' WHERE FKFORNECE = :P"));
    q.Param(QStringLiteral("P")) = fornecedor;
    q.Executar();
    // Inside a batch settlement's write the marks go with it, never ahead of it.
    if (d.FBlocoAtomico == 0) Commitar(d);
}

// If no boleto is numbered yet, the configured start stands in for the highest number: a start of
// 500 makes MAIOR 499. When the sequence then gives 3, it is moved on by 499 - 3 + 1 = 497 and the
// result is 500. With MAIOR 1200 and a draw of 1201, the draw is kept. Firebird does not undo
// GEN_ID on a rollback, so a failed write leaves a gap, not a repeated number.
int RetornoNumeroBoleto(TDados& d) {
    // The number is drawn from a sequence in the same statement that looks at
    // the highest boleto written and the configured start, so two computers
    // numbering at once never get the same one.
    TConsulta q(d.Conexao, QStringLiteral(
        "EXECUTE BLOCK RETURNS (NOVO BIGINT) AS DECLARE VARIABLE MAIOR BIGINT; DECLARE VARIABLE INICIO BIGINT; BEGIN "
        "NOVO = GEN_ID(GEN_NBOLETO, 1); "
        "SELECT COALESCE(MAX(NBOLETO), 0) FROM CRECEBER WHERE TIPO = 'B' INTO :MAIOR; "
        "IF (MAIOR = 0) THEN BEGIN "
        "  INICIO = NULL; SELECT FIRST 1 COALESCE(NUMERO_BOLETO, 0) FROM CBR_CONFIG INTO :INICIO; "
        "  IF (INICIO IS NULL OR INICIO <= 0) THEN INICIO = 1; "
        "  MAIOR = INICIO - 1; END "
        "IF (NOVO <= MAIOR) THEN NOVO = GEN_ID(GEN_NBOLETO, MAIOR - NOVO + 1); "
        "SUSPEND; END"));
    q.Abrir();
    // SUSPEND hands back exactly one row, which is why the field is read without a test for an
    // empty result.
    return static_cast<int>(q.Campo(0).ComoInt64());
}

// Gives a number only to a title that has none or whose boleto the bank has written off (status
// B). Any other title keeps its number, so calling this again uses up nothing from the sequence.
// An unknown code is ignored.
void UpdateTipoBoleto(TDados& d, int receber) {
    TConsulta r(d.Conexao, QStringLiteral("SELECT NBOLETO, REGISTRO_STATUS FROM CRECEBER WHERE CODIGO = :C"));
    r.Param(QStringLiteral("C")) = receber;
    r.Abrir();
    if (r.Vazia()) return;
    const bool semNumero = r.Campo(0).EhNulo();
    const bool baixadoNoBanco = r.Campo(1).ComoTexto().trimmed() == QLatin1String("B");
    if (!semNumero && !baixadoNoBanco) return;
    // A first numbering sets just the type and the number. A title written off at the bank also
    // drops its old registration status and remittance id and is marked for sending again, so the
    // new number does not carry the state of the old one.
    const QString sql = semNumero
                            ? QStringLiteral("update CRECEBER set TIPO = 'B', NBOLETO = :NB where CODIGO = :C")
                            : QStringLiteral("update CRECEBER set TIPO = 'B', NBOLETO = :NB, REGISTRO_STATUS = null, "
                                             "REMESSA = 'N', REMESSA_REENVIAR = 'S', ID_CBR_REMESSA_UUID = null "
                                             "where CODIGO = :C");
    TConsulta q(d.Conexao, sql);
    // The number is drawn only here, after the early returns, and both statements use the same two
    // parameters.
    Vincular(q, {{QStringLiteral("NB"), RetornoNumeroBoleto(d)}, {QStringLiteral("C"), receber}});
    q.Executar();
    // Inside a caller's atomic write the number goes with that write.
    if (d.FBlocoAtomico == 0) Commitar(d);
    // Only a replaced number is logged, and only once the update has gone through.
    if (!semNumero)
        LogInfo(kFinanceiro, QStringLiteral("boleto baixado no banco ganhou numero novo"),
                QStringLiteral("titulo %1").arg(receber));
}
