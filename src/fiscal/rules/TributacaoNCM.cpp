/*
 * Works on the tax rules of TB_TRIBNCM, identified by company, NCM, origin state, destination
 * state and CFOP: it finds them, checks and saves an edited one, builds the SQL of the list and
 * the reports, and picks the rule that gives a product its taxes. LerEmpresaFiscal supplies the
 * company data, and EmpresaDaRegra turns them into the number the rules are filed under.
 * GravarRegraTribNCM is the only function that writes, in one transaction opened after the field
 * checks have passed. The calculations of reductions use just texts and decimals, without the
 * database.
 */
#include "fiscal/rules/TributacaoNCM.h"

#include "core/data/Buscas.h"
#include "core/log/Log.h"
#include "platform/db/Conexao.h"
#include "platform/db/Consulta.h"
#include "platform/db/ErroBanco.h"
#include "platform/db/Transacao.h"

#include <QLocale>

namespace {
const QString S = QStringLiteral("S");
const QString kFaltaPreencher = QStringLiteral("Falta preencher");

QString SN(bool v) { return v ? QStringLiteral("S") : QStringLiteral("N"); }

// A rate field as typed (comma decimal, thousands points allowed): empty is 0.
std::optional<Decimal> LerTaxa(const QString& texto) {
    const QString t = texto.trimmed();
    if (t.isEmpty()) return Decimal();
    // A text that is not a number comes back as nullopt, which the save can tell apart from a
    // plain 0.
    return Decimal::Ler(t);
}

// Two decimals with the comma, as the editor shows them ("29,41").
QString DuasCasas(const Decimal& d) { return d.Arredondado(2).ParaTexto().replace(QLatin1Char('.'), QLatin1Char(',')); }

// The pairs accepted are 25/12, 25/7, 17/12, 17/7 and 12/7; the last test drops 12/12. The texts
// are compared exactly, so "17,00" makes no pair.
bool EhPar(const QString& aliquota, const QString& reduzida) {
    static const QStringList aliquotas = {QStringLiteral("25"), QStringLiteral("17"), QStringLiteral("12")};
    static const QStringList reduzidas = {QStringLiteral("12"), QStringLiteral("7")};
    return aliquotas.contains(aliquota) && reduzidas.contains(reduzida) && reduzida.toInt() < aliquota.toInt();
}

void Parametros(TConsulta& q, const QList<QPair<QString, QVariant>>& ps) {
    for (const auto& [nome, valor] : ps) q.Param(nome) = valor;
}

// The WHERE of the browser's list and rule report over TB_TRIBNCM (alias T).
QString Filtros(const TEmpresaFiscal& e, const TFiltroRegras& f, QList<QPair<QString, QVariant>>& ps) {
    // The company condition is there even when no filter applies, so a caller can append more
    // conditions with AND, as SqlDoRelatorioDasRegras does.
    QString onde = QStringLiteral(" WHERE T.EMPRESA = :EMPRESA");
    ps << qMakePair(QStringLiteral("EMPRESA"), QVariant(EmpresaDaRegra(e)));
    if (!f.Aplicar) return onde;
    // Adds the condition and its value together, so that no placeholder is left without a value.
    // The column name comes from the literals below and doubles as the parameter name (NCM gives
    // AND T.NCM = :NCM); what was typed goes only into the parameter.
    auto filtro = [&](const QString& texto, const QString& coluna) {
        if (texto.trimmed().isEmpty()) return;
        onde += QStringLiteral(" AND T.%1 = :%1").arg(coluna);
        ps << qMakePair(coluna, QVariant(texto.trimmed()));
    };
    filtro(f.NCM, QStringLiteral("NCM"));
    filtro(f.Origem, QStringLiteral("ORIGEM"));
    filtro(f.Destino, QStringLiteral("DESTINO"));
    if (!f.CFOP.trimmed().isEmpty()) {
        bool ok = false;
        const qint64 cfop = f.CFOP.trimmed().toLongLong(&ok);
        onde += QStringLiteral(" AND T.CFOP = :CFOP");
        // A CFOP that is not a number searches for -1. The save demands a CFOP above 0, so the
        // list comes out empty instead of unfiltered.
        ps << qMakePair(QStringLiteral("CFOP"), QVariant(ok ? cfop : qint64(-1)));
    }
    if (f.VendaPDV) onde += QStringLiteral(" AND T.VENDA_PDV = 'S'");
    return onde;
}

// Firebird has one code for a violated key constraint and another for a duplicate in a unique
// index, so both are asked.
bool EhDuplicadoUnico(const EBancoDeDados& e) {
    return e.TemCodigo(CodigoFb::UniqueKeyViolation) || e.TemCodigo(CodigoFb::NoDup);
}
}  // namespace

TEmpresaFiscal LerEmpresaFiscal(TConexao& c, int empresa) {
    TEmpresaFiscal e;
    e.Codigo = empresa;
    TConsulta q(c, QStringLiteral("SELECT UF, USAR_TRIB_TODAS_EMP, PESQUISA_POR_PARTE FROM EMPRESA WHERE CODIGO = :E"));
    q.Param(QStringLiteral("E")) = empresa;
    q.Abrir();
    // An unknown company is not an error here: the object goes back with its code and the defaults
    // of the type.
    if (q.Vazia()) return e;
    e.UF = q.Campo(0).ComoTexto().trimmed().toUpper();
    e.UsarTribTodas = q.Campo(1).ComoTexto().trimmed().toUpper() == S;
    e.PesquisaPorParte = q.Campo(2).ComoTexto().trimmed().toUpper() == S;
    return e;
}

// With UsarTribTodas set, company 3 works on the rules filed under 0, otherwise on those under 3.
// The list, the PDV check and the save all take the number from here, so they look at the same
// rules.
int EmpresaDaRegra(const TEmpresaFiscal& e) { return e.UsarTribTodas ? 0 : e.Codigo; }

// Expects the number the rule is filed under, as EmpresaDaRegra gives it, not the plain company
// code. The states are only trimmed here, while the save stores them in upper case, so they should
// arrive in upper case. The five values together must match; there is no fallback to a more
// general rule.
std::optional<TRegraTribNCM> BuscarRegraTribNCM(TConexao& c, int empresa, const QString& ncm, const QString& origem,
                                                const QString& destino, int cfop) {
    TConsulta q(c, QStringLiteral("SELECT * FROM TB_TRIBNCM WHERE EMPRESA = :E AND NCM = :N AND ORIGEM = :O AND DESTINO = :D "
                                  "AND CFOP = :C"));
    q.Param(QStringLiteral("E")) = empresa;
    q.Param(QStringLiteral("N")).ComoTexto(ncm.trimmed());
    q.Param(QStringLiteral("O")).ComoTexto(origem.trimmed());
    q.Param(QStringLiteral("D")).ComoTexto(destino.trimmed());
    q.Param(QStringLiteral("C")) = cfop;
    q.Abrir();
    if (q.Vazia()) return std::nullopt;
    auto t = [&](const char* col) { return q.Campo(QLatin1String(col)).ComoTexto().trimmed(); };
    auto d = [&](const char* col) { return q.Campo(QLatin1String(col)).ComoDecimal(); };
    TRegraTribNCM r;
    r.Empresa = empresa;
    r.NCM = t("NCM");
    r.Origem = t("ORIGEM");
    r.Destino = t("DESTINO");
    r.CFOP = q.Campo(QStringLiteral("CFOP")).ComoInteiro();
    r.CSOSN = t("CSOSN");
    r.CSTICMS = t("CSTICMS");
    r.CSTE = t("CSTE");
    r.CSTS = t("CSTS");
    r.CSTIPI = t("CSTIPI");
    r.AliqICMS = d("ALIQ_ICMS");
    r.ICMSDiferido = d("ICMS_DIFERIDO");
    r.ReducaoBase = d("REDUCAO_BASE");
    r.AliqReduzida = d("ALIQ_REDUZIDA");
    r.FCP = d("FCP");
    r.MVA = d("MVA");
    r.MVANormal = d("MVA_NORMAL");
    r.AliqPIS = d("ALIQ_PIS");
    r.AliqCOF = d("ALIQ_COF");
    r.AliqIPI = d("ALIQ_IPI");
    r.GLP = d("GLP");
    r.GNN = d("GNN");
    r.GNI = d("GNI");
    r.ISSQN = d("ISSQN");
    r.ANP = t("ANP");
    // Only S counts as yes; another letter reads as no.
    r.Monofasica = t("TRIBUTACAO_MONOFASICA") == S;
    r.VendaPDV = t("VENDA_PDV") == S;
    return r;
}

bool PodeSerVendaPDV(TConexao& c, const TEmpresaFiscal& e, const QString& ncm, const QString& origem, const QString& destino,
                     int cfop) {
    const QString o = origem.trimmed().toUpper(), d = destino.trimmed().toUpper();
    // For a company in SP, SP to SP goes on and SP to RJ stops here. The test for an empty UF
    // keeps an empty origin and destination from matching a company without a state.
    if (e.UF.isEmpty() || o != e.UF || d != e.UF) return false;
    QString tipo, operacao;
    DadosCFOP(c, QString::number(cfop), tipo, operacao);
    // S marks an outgoing CFOP, the only kind a PDV sale rule may have.
    if (tipo != S) return false;
    // Looks for another PDV rule of the same NCM and states in whatever company, since the query
    // does not filter by one. The rule being saved is left out by its company and CFOP, so saving
    // it again does not clash with itself.
    TConsulta q(c, QStringLiteral("SELECT FIRST 1 1 FROM TB_TRIBNCM WHERE NCM = :N AND ORIGEM = :O AND DESTINO = :D AND "
                                  "VENDA_PDV = 'S' AND NOT (EMPRESA = :E AND CFOP = :C)"));
    q.Param(QStringLiteral("N")).ComoTexto(ncm.trimmed());
    q.Param(QStringLiteral("O")).ComoTexto(o);
    q.Param(QStringLiteral("D")).ComoTexto(d);
    q.Param(QStringLiteral("E")) = EmpresaDaRegra(e);
    q.Param(QStringLiteral("C")) = cfop;
    q.Abrir();
    return q.Vazia();
}

QString TextoDaRegra(const TRegraEmEdicao& r) {
    // A single arg call with the nine texts replaces the markers in one pass, so a percent sign
    // inside a value is not taken for a marker.
    return QStringLiteral("NCM %1 %2>%3 CFOP %4 | CST %5 CSOSN %6 | PIS/COFINS %7/%8 | IPI %9")
        .arg(r.NCM.trimmed(), r.Origem.trimmed(), r.Destino.trimmed(), r.CFOP.trimmed(), r.CSTICMS, r.CSOSN, r.CSTE, r.CSTS,
             r.CSTIPI);
}

// Changes r while checking it: key fields are trimmed, states put in upper case and empty rates
// turned into 0, and these changes stay even when the save is refused. A refusal comes back as a
// title, a message and the name of the field concerned. Database errors are thrown, except the
// duplicate of a PDV rule, which becomes a refusal.
TResultadoGravacaoRegra GravarRegraTribNCM(TConexao& c, const TEmpresaFiscal& e, TRegraEmEdicao& r) {
    TResultadoGravacaoRegra res;
    auto recusa = [&](const QString& msg, const QString& campo) {
        res.Recusa = {kFaltaPreencher, msg, campo};
        return res;
    };
    r.NCM = r.NCM.trimmed();
    r.Origem = r.Origem.trimmed().toUpper();
    r.Destino = r.Destino.trimmed().toUpper();
    r.CFOP = r.CFOP.trimmed();
    if (r.NCM.isEmpty()) return recusa(QStringLiteral("Informe o NCM!"), QStringLiteral("ncm"));
    if (r.Origem.isEmpty()) return recusa(QStringLiteral("Informe o Estado Origem!"), QStringLiteral("origem"));
    if (r.Destino.isEmpty()) return recusa(QStringLiteral("Informe o Estado Destino!"), QStringLiteral("destino"));
    if (r.CFOP.isEmpty()) return recusa(QStringLiteral("Informe o CFOP!"), QStringLiteral("cfop"));
    if (r.CSTICMS.isEmpty()) return recusa(QStringLiteral("Informe o CST ICMS!"), QStringLiteral("csticms"));
    if (r.CSOSN.isEmpty()) return recusa(QStringLiteral("Informe o CSOSN!"), QStringLiteral("csosn"));
    if (r.CSTE.isEmpty()) return recusa(QStringLiteral("Informe o CST PIS E CONFIS Entrada!"), QStringLiteral("cste"));
    if (r.CSTS.isEmpty()) return recusa(QString::fromUtf8("Informe o CST PIS E CONFIS Saída!"), QStringLiteral("csts"));
    if (r.TextoIPISemCodigo) return recusa(QStringLiteral("Informe o CST IPI!"), QStringLiteral("cstipi"));
    // The columns hold 10 and 2 characters: a longer key is refused rather than cut.
    if (r.NCM.size() > 10 || !std::all_of(r.NCM.begin(), r.NCM.end(), [](QChar ch) { return ch.isDigit(); }))
        return {{QStringLiteral("NCM inválido"), QString::fromUtf8("O NCM tem 8 dígitos, só números."), QStringLiteral("ncm")}};
    for (const auto& [uf, campo] : {qMakePair(r.Origem, QStringLiteral("origem")), qMakePair(r.Destino, QStringLiteral("destino"))})
        if (uf.size() != 2)
            return {{QString::fromUtf8("Estado inválido"), QString::fromUtf8("Informe a sigla do estado com 2 letras, como SP."), campo}};
    bool cfopOk = false;
    // The CFOP is compared and stored as a number, so 05102 and 5102 lead to the same rule.
    const int cfop = r.CFOP.toInt(&cfopOk);
    if (!cfopOk || cfop <= 0)
        return {{QString::fromUtf8("CFOP inválido"), QString::fromUtf8("O CFOP tem 4 dígitos, como 5102 ou 1101."), QStringLiteral("cfop")}};

    // Every rate: empty is 0; a text that is not a number refuses the save.
    // Shares of a whole (the rates, the reduction, the deferred part, the
    // fuel's gas shares) stay within 100: a reduction above it would give the
    // new product a negative base. Margins and the IPI may pass 100.
    struct TTaxa {
        QString* texto;
        const char* coluna;
        const char* campo;
        bool ate100;
    };
    const TTaxa taxas[] = {
        {&r.AliqICMS, "ALIQ_ICMS", "aliqicms", true},     {&r.ICMSDiferido, "ICMS_DIFERIDO", "diferido", true},
        {&r.ReducaoBase, "REDUCAO_BASE", "reducao", true}, {&r.AliqReduzida, "ALIQ_REDUZIDA", "reduzida", true},
        {&r.FCP, "FCP", "fcp", true},                      {&r.MVA, "MVA", "mva", false},
        {&r.MVANormal, "MVA_NORMAL", "mvanormal", false},  {&r.AliqPIS, "ALIQ_PIS", "aliqpis", true},
        {&r.AliqCOF, "ALIQ_COF", "aliqcof", true},         {&r.AliqIPI, "ALIQ_IPI", "aliqipi", false},
        {&r.GLP, "GLP", "glp", true},                      {&r.GNN, "GNN", "gnn", true},
        {&r.GNI, "GNI", "gni", true},
    };
    // Column and value of each rate. The SQL and the parameters below are both built from this
    // list, so a new rate needs only its line in taxas and its column in the table.
    QList<QPair<QString, Decimal>> valores;
    for (const TTaxa& t : taxas) {
        // Written back through the pointer, so the caller's rule shows 0 where the field was
        // empty.
        if (t.texto->trimmed().isEmpty()) *t.texto = QStringLiteral("0");
        const auto v = LerTaxa(*t.texto);
        // 12,5 passes and -1 does not. 150 passes here in both an MVA and an ICMS rate, and the
        // next test then refuses it only for the ICMS.
        if (!v || *v < Decimal() || *v > Decimal::DeInteiro(9999999))
            return {{QString::fromUtf8("Valor inválido"),
                     QString::fromUtf8("\"%1\" não é um percentual válido. Use números com vírgula, como 12,50.").arg(*t.texto),
                     QLatin1String(t.campo)}};
        if (t.ate100 && *v > Decimal::DeInteiro(100))
            return {{QString::fromUtf8("Valor inválido"),
                     QString::fromUtf8("\"%1\" passa de 100 %: informe um percentual de 0 a 100.").arg(*t.texto),
                     QLatin1String(t.campo)}};
        valores << qMakePair(QLatin1String(t.coluna), *v);
    }
    if (r.ANP.trimmed().isEmpty()) r.ANP = QStringLiteral("0");

    const int empresa = EmpresaDaRegra(e);
    // Asked before the transaction, so the usual conflict is refused without starting a write.
    // Another session can still save its PDV rule between this answer and the commit; the catch
    // below deals with that case.
    if (r.VendaPDV && !PodeSerVendaPDV(c, e, r.NCM, r.Origem, r.Destino, cfop))
        return {{QString::fromUtf8("Atenção"),
                 QString::fromUtf8("Esta regra não pode ser a de venda no PDV: a venda no PDV é uma operação de saída dentro do "
                                   "estado da empresa, e cada NCM tem uma só regra de PDV entre os mesmos estados."),
                 QStringLiteral("csticms")}};

    TTransacao tr(c);
    try {
        tr.Iniciar();
        // WITH LOCK holds the row found until the transaction ends, so no other session changes or
        // deletes it between this test and the UPDATE. A rule that does not exist yet gives no row
        // to lock.
        TConsulta existe(c, QStringLiteral("SELECT 1 FROM TB_TRIBNCM WHERE EMPRESA = :E AND NCM = :N AND ORIGEM = :O AND "
                                           "DESTINO = :D AND CFOP = :C WITH LOCK"),
                         &tr);
        existe.Param(QStringLiteral("E")) = empresa;
        existe.Param(QStringLiteral("N")).ComoTexto(r.NCM);
        existe.Param(QStringLiteral("O")).ComoTexto(r.Origem);
        existe.Param(QStringLiteral("D")).ComoTexto(r.Destino);
        existe.Param(QStringLiteral("C")) = cfop;
        existe.Abrir();
        // Decides between UPDATE and INSERT, and also tells the caller which of the two was done.
        res.Alterada = !existe.Vazia();
        existe.Fechar();
        QStringList colunas;
        // The column names serve as parameter names too, so each name put in this list needs its
        // value set below before Executar.
        for (const auto& v : valores) colunas << v.first;
        colunas << QStringLiteral("CSOSN") << QStringLiteral("CSTICMS") << QStringLiteral("CSTE") << QStringLiteral("CSTS")
                << QStringLiteral("CSTIPI") << QStringLiteral("ANP") << QStringLiteral("TRIBUTACAO_MONOFASICA")
                << QStringLiteral("VENDA_PDV");
        QString sql;
        if (res.Alterada) {
            QStringList sets;
            for (const QString& col : colunas) sets << col + QStringLiteral(" = :") + col;
            sql = QStringLiteral("UPDATE TB_TRIBNCM SET %1 WHERE EMPRESA = :EMPRESA AND NCM = :NCM AND ORIGEM = :ORIGEM AND "
                                 "DESTINO = :DESTINO AND CFOP = :CFOP")
                      .arg(sets.join(QStringLiteral(", ")));
        } else {
            // Takes part only in the insert, with the value 0; changing a rule leaves the stored
            // ISSQN alone.
            colunas << QStringLiteral("ISSQN");
            // With the columns FCP and MVA the two joins give "FCP, MVA" and "FCP, :MVA"; the
            // colon of the first parameter is already in the text before %2.
            sql = QStringLiteral("INSERT INTO TB_TRIBNCM (EMPRESA, NCM, ORIGEM, DESTINO, CFOP, %1) VALUES (:EMPRESA, :NCM, "
                                 ":ORIGEM, :DESTINO, :CFOP, :%2)")
                      .arg(colunas.join(QStringLiteral(", ")), colunas.join(QStringLiteral(", :")));
        }
        TConsulta grava(c, sql, &tr);
        grava.Param(QStringLiteral("EMPRESA")) = empresa;
        grava.Param(QStringLiteral("NCM")).ComoTexto(r.NCM);
        grava.Param(QStringLiteral("ORIGEM")).ComoTexto(r.Origem);
        grava.Param(QStringLiteral("DESTINO")).ComoTexto(r.Destino);
        grava.Param(QStringLiteral("CFOP")) = cfop;
        for (const auto& v : valores) grava.Param(v.first).ComoDecimal(v.second);
        grava.Param(QStringLiteral("CSOSN")).ComoTexto(r.CSOSN);
        grava.Param(QStringLiteral("CSTICMS")).ComoTexto(r.CSTICMS);
        grava.Param(QStringLiteral("CSTE")).ComoTexto(r.CSTE);
        grava.Param(QStringLiteral("CSTS")).ComoTexto(r.CSTS);
        grava.Param(QStringLiteral("CSTIPI")).ComoTexto(r.CSTIPI);
        grava.Param(QStringLiteral("ANP")).ComoTexto(r.ANP.trimmed().left(20));
        grava.Param(QStringLiteral("TRIBUTACAO_MONOFASICA")).ComoTexto(SN(r.Monofasica));
        grava.Param(QStringLiteral("VENDA_PDV")).ComoTexto(SN(r.VendaPDV));
        // The UPDATE has no such parameter, so it is set under the same condition that added the
        // column.
        if (!res.Alterada) grava.Param(QStringLiteral("ISSQN")).ComoInteiro(0);
        grava.Executar();
        tr.Commit();
    } catch (const EBancoDeDados& erro) {
        if (tr.Ativa()) tr.Rollback();
        // Another computer made its rule of the same NCM and states the PDV
        // one first: the database's unique index refused this one.
        if (r.VendaPDV && EhDuplicadoUnico(erro)) {
            LogAviso(QStringLiteral("TributacaoNCM"), QStringLiteral("regra de PDV recusada"), TextoDaRegra(r));
            return {{QString::fromUtf8("Atenção"),
                     QString::fromUtf8("Já existe a regra de venda no PDV do NCM %1 de %2 para %3. Desmarque \"Utilizar como "
                                       "venda no PDV\" ou altere aquela regra.")
                         .arg(r.NCM, r.Origem, r.Destino),
                     QStringLiteral("csticms")}};
        }
        // Other database errors go on to the caller once the transaction has been undone.
        throw;
    } catch (...) {
        // An exception of another type must not leave the transaction, and the lock on the rule,
        // open either.
        if (tr.Ativa()) tr.Rollback();
        throw;
    }
    // Logged after the commit, so the log names only rules that were really stored.
    LogInfo(QStringLiteral("TributacaoNCM"), res.Alterada ? QStringLiteral("regra alterada") : QStringLiteral("regra cadastrada"),
            TextoDaRegra(r));
    return res;
}

QString ReducaoPelaAliquotaReduzida(const QString& aliquota, const QString& reduzida) {
    // The rates have to be one of the known pairs; for others the answer is empty, meaning there
    // is no reduction to suggest.
    if (!EhPar(aliquota, reduzida)) return {};
    // The share of the base taken away so that the full rate charges what the reduced one would.
    const Decimal cem = Decimal::DeInteiro(100);
    // For 17 and 12 the share kept is 12 / 17 = 0,70588235. 100 less 70,588235 is 29,411765,
    // returned as 29,41. The eight decimals keep the error of the division well away from the two
    // decimals of the result.
    const Decimal mantida = Decimal::DeInteiro(reduzida.toInt()).Dividido(Decimal::DeInteiro(aliquota.toInt()), 8);
    return DuasCasas((cem - cem * mantida).Arredondado(2));
}

QString AliquotaReduzidaPelaReducao(const QString& aliquota, const QString& reducao) {
    // Works backwards by trying both reduced rates: with 17 and "29,41" the answer is 12, and with
    // 17 and "58,82" it is 7. The texts are compared, so the reduction must be written exactly as
    // ReducaoPelaAliquotaReduzida writes it; a value typed by hand that fits neither gives an
    // empty text.
    for (const QString& reduzida : {QStringLiteral("12"), QStringLiteral("7")})
        if (EhPar(aliquota, reduzida) && ReducaoPelaAliquotaReduzida(aliquota, reduzida) == reducao) return reduzida;
    return {};
}

QString CompletarReducao(const QString& reducao) {
    // 52 becomes 52,00; a text of another length, such as 5 or 29,41, comes back unchanged.
    return reducao.size() == 2 ? reducao + QStringLiteral(",00") : reducao;
}

bool CSTComReducao(const QString& cst) {
    static const QStringList com = {QStringLiteral("20"), QStringLiteral("51"), QStringLiteral("70"), QStringLiteral("90")};
    // Only the last two digits count, so an origin digit in front makes no difference: 020, 120
    // and 20 answer yes, 060 answers no.
    return com.contains(cst.trimmed().right(2));
}

Decimal BaseComReducao(const Decimal& valor, const Decimal& reducao) {
    const Decimal cem = Decimal::DeInteiro(100);
    // 200,00 with a reduction of 29,41 gives 200 * 70,59 / 100 = 141,18. Multiplying first leaves
    // a single rounding, at the division. The result goes negative for a reduction above 100,
    // which is why the save limits that field.
    return (valor * (cem - reducao)).Dividido(cem, 2);
}

std::optional<TTributacaoPadraoNCM> RegraParaProduto(TConexao& c, const TEmpresaFiscal& e, const QString& ncm, int origemProduto) {
    const QString n = ncm.trimmed();
    // An NCM that is not 8 characters long, or is all zeros, gets the same answer as one without a
    // rule, and the table is not queried.
    if (n.size() != 8 || n == QLatin1String("00000000")) return std::nullopt;
    // Accepts the company's own rules and the shared ones (company 0), with states equal to the
    // company's or left blank. The order prefers own over shared, then the exact origin over a
    // blank one, then the exact destination. So an own rule with blank states wins over a shared
    // one from SP to SP.
    TConsulta q(c, QStringLiteral(
                       "SELECT FIRST 1 CFOP, CSOSN, CSTE, CSTS, CSTIPI, CSTICMS, ALIQ_ICMS, ALIQ_PIS, ALIQ_COF, ALIQ_IPI, "
                       "REDUCAO_BASE, MVA, FCP FROM TB_TRIBNCM WHERE NCM = :N AND EMPRESA IN (0, :E) "
                       "AND (COALESCE(TRIM(ORIGEM), '') = '' OR ORIGEM = :UF) AND (COALESCE(TRIM(DESTINO), '') = '' OR DESTINO = :UF2) "
                       "ORDER BY IIF(EMPRESA = :E2, 0, 1), IIF(ORIGEM = :UF3, 0, 1), IIF(DESTINO = :UF4, 0, 1)"));
    q.Param(QStringLiteral("N")).ComoTexto(n);
    for (const char* p : {"E", "E2"}) q.Param(QLatin1String(p)) = e.Codigo;
    // The state appears four times in the query under four names, twice to filter and twice to
    // sort, and each one needs its value.
    for (const char* p : {"UF", "UF2", "UF3", "UF4"}) q.Param(QLatin1String(p)).ComoTexto(e.UF);
    q.Abrir();
    if (q.Vazia()) return std::nullopt;
    TTributacaoPadraoNCM t;
    t.CFOP = q.Campo(0).ComoInteiro();
    t.CSOSN = q.Campo(1).ComoTexto().trimmed();
    t.CSTE = q.Campo(2).ComoTexto().trimmed();
    t.CSTS = q.Campo(3).ComoTexto().trimmed();
    t.CSTIPI = q.Campo(4).ComoTexto().trimmed();
    const QString cst = q.Campo(5).ComoTexto().trimmed();
    // The origin digit comes from the product and the last two digits from the rule: origin 1 with
    // the rule's 020 gives 120. Without a CST in the rule the field is left alone, so it never
    // holds a lone origin digit.
    if (!cst.isEmpty()) t.CSTICMS = QString::number(origemProduto) + cst.right(2);
    // A negative rate counts as 0. The reduction, the MVA and the FCP further down are taken as
    // stored.
    auto positiva = [&](int i) {
        const Decimal v = q.Campo(i).ComoDecimal();
        return v > Decimal() ? v : Decimal();
    };
    t.AliqICMS = positiva(6);
    t.AliqPIS = positiva(7);
    t.AliqCOF = positiva(8);
    t.AliqIPI = positiva(9);
    t.ReducaoBase = q.Campo(10).ComoDecimal();
    t.MVA = q.Campo(11).ComoDecimal();
    t.FCP = q.Campo(12).ComoDecimal();
    return t;
}

TSqlComParametros SqlDasRegras(const TEmpresaFiscal& e, const TFiltroRegras& f) {
    TSqlComParametros s;
    // Filtros fills s.Params while it writes the conditions, so the text and its values leave here
    // matched. The aliases need their double quotes because they contain points, slashes or
    // spaces.
    s.Sql = QStringLiteral("SELECT T.NCM, T.ORIGEM, T.DESTINO, T.CFOP, T.CSOSN, T.CSTICMS AS \"CST.ICMS\", T.ALIQ_ICMS AS "
                           "\"ALIQ.ICMS\", T.CSTE AS \"PIS/COFINS ENTRADA\", T.CSTS AS \"PIS/COFINS SAIDA\", T.ALIQ_PIS AS "
                           "\"ALIQ.PIS\", T.ALIQ_COF AS \"ALIQ.COFINS\", T.CSTIPI AS \"CST.IPI\", T.ALIQ_IPI AS \"ALIQ.IPI\" "
                           "FROM TB_TRIBNCM T") +
            Filtros(e, f, s.Params);
    return s;
}

TSqlComParametros SqlDoRelatorioDasRegras(const TEmpresaFiscal& e, const TFiltroRegras& f) {
    TSqlComParametros s;
    // The description comes from a subquery with FIRST 1, so a code with several rows in IBPT does
    // not repeat the rule, as a join would. The EXISTS added after the filters drops the rules
    // whose NCM is not in IBPT.
    s.Sql = QStringLiteral("SELECT T.*, (SELECT FIRST 1 I.DESCRICAO FROM IBPT I WHERE I.CODIGO = T.NCM) AS DESCRICAO "
                           "FROM TB_TRIBNCM T") +
            Filtros(e, f, s.Params) + QStringLiteral(" AND EXISTS (SELECT 1 FROM IBPT I WHERE I.CODIGO = T.NCM) "
                                                     "ORDER BY T.NCM, T.ORIGEM, T.DESTINO, T.CFOP");
    return s;
}

TSqlComParametros SqlDoRelatorioDosProdutos(const QString& ncm, bool soVendaPDV) {
    TSqlComParametros s;
    // The join gives one line for each pair of rule and product: 2 rules of the NCM and 3 products
    // make 6 lines. An NCM with rules but no products gives none.
    s.Sql = QStringLiteral("SELECT T.*, P.CODIGO AS PRODUTO, P.CODBARRA, P.DESCRICAO FROM TB_TRIBNCM T JOIN PRODUTO P ON "
                           "P.NCM = T.NCM WHERE T.NCM = :NCM%1 ORDER BY P.CODIGO, T.CFOP, T.DESTINO")
                .arg(soVendaPDV ? QStringLiteral(" AND T.VENDA_PDV = 'S'") : QString());
    s.Params << qMakePair(QStringLiteral("NCM"), QVariant(ncm.trimmed()));
    return s;
}

// Tells whether a search may go on. A result without title and message, pointing at pesquisar,
// means yes; otherwise it carries the message and the name of the field to correct.
TConferenciaCFOPBusca ConferirCFOPDaBusca(TConexao& c, const TEmpresaFiscal& e, const QString& origem, const QString& destino,
                                          const QString& cfop, QString& cfopEouS, QString& cfopEstInt) {
    const QString atencao = QString::fromUtf8("Atenção");
    const QString o = origem.trimmed().toUpper(), d = destino.trimmed().toUpper();
    QString tipo, operacao;
    const bool existe = DadosCFOP(c, cfop, tipo, operacao);
    const TConferenciaCFOPBusca naoEncontrado{QStringLiteral("Nada encontrado"), QString::fromUtf8("CFOP NÃO ENCONTRADO!"),
                                              QStringLiteral("cfop"), true};
    if (o == d) {
        // Both outputs are set before the checks, so they change even when the search is then
        // refused. A search between different states leaves them as the caller passed them.
        cfopEouS = QStringLiteral("ES");
        cfopEstInt = QStringLiteral("I");
        // Judged before the existence of the CFOP: with a wrong state and an unknown CFOP, the
        // message is about the state.
        if (d != e.UF)
            return {atencao, QString::fromUtf8("Não é possível buscar operação interna com estado diferente de emissão!"),
                    QStringLiteral("origem")};
        if (!existe) return naoEncontrado;
        // Within one state the CFOP must be marked I; the branch for different states below asks
        // the opposite.
        if (operacao != QLatin1String("I"))
            return {atencao, QString::fromUtf8("Operação Estadual para CFOP Interestadual!"), QStringLiteral("cfop")};
        return {{}, {}, QStringLiteral("pesquisar")};
    }
    if (!existe) return naoEncontrado;
    // An interstate search: the CFOP must be one of an operation outside the state.
    if (operacao == QLatin1String("I"))
        return {atencao, QString::fromUtf8("Operação Interestadual para CFOP Estadual!"), QStringLiteral("cfop")};
    return {{}, {}, QStringLiteral("pesquisar")};
}

QList<TCodigoDaLista> ListaDeCodigos(TConexao& c, TListaCodigos lista) {
    QString sql;
    switch (lista) {
    case TListaCodigos::CSTICMS: sql = QStringLiteral("SELECT CODIGO, DESCRICAO FROM CST_ICMS"); break;
    case TListaCodigos::CSOSN: sql = QStringLiteral("SELECT CODIGO, DESCRICAO FROM CSOSN"); break;
    // Entry and exit codes share one table, split by TIPO: E for entry, S for exit. The IPI lists
    // work the same way.
    case TListaCodigos::PisCofinsEntrada: sql = QStringLiteral("SELECT CODIGO, DESCRICAO FROM CTS_PIS_COFINS WHERE TIPO = 'E'"); break;
    case TListaCodigos::PisCofinsSaida: sql = QStringLiteral("SELECT CODIGO, DESCRICAO FROM CTS_PIS_COFINS WHERE TIPO = 'S'"); break;
    case TListaCodigos::IPIEntrada: sql = QStringLiteral("SELECT CODIGO, DESCRICAO FROM CST_IPI WHERE TIPO = 'E'"); break;
    case TListaCodigos::IPISaida: sql = QStringLiteral("SELECT CODIGO, DESCRICAO FROM CST_IPI WHERE TIPO = 'S'"); break;
    }
    TConsulta q(c, sql + QStringLiteral(" ORDER BY CODIGO"));
    q.Abrir();
    QList<TCodigoDaLista> r;
    for (q.Primeiro(); !q.Eof(); q.Proximo()) {
        const QString codigo = q.Campo(0).ComoTexto().trimmed();
        // The text starts with the code, so LocalizarNaLista finds an item by its code or by a
        // piece of its description.
        r << TCodigoDaLista{codigo, codigo + QStringLiteral(" - ") + q.Campo(1).ComoTexto().trimmed()};
    }
    return r;
}

std::optional<TCodigoDaLista> LocalizarNaLista(const QList<TCodigoDaLista>& lista, const QString& digitado) {
    const QString t = digitado.trimmed().toUpper();
    if (t.isEmpty()) return std::nullopt;
    // The first item containing the text wins, in the order of the list, which ListaDeCodigos
    // sorts by code. A short text such as 0 therefore stops at the lowest code whose line has a 0
    // in it.
    for (const TCodigoDaLista& l : lista)
        if (l.Texto.toUpper().contains(t)) return l;
    return std::nullopt;
}

// Gives the code only while the field still shows the confirmed text, ignoring case and outer
// blanks. Once the text is edited, or when nothing was confirmed, the answer is empty, so an old
// code does not stay attached to a new text.
QString CodigoConfirmado(const QString& texto, const QString& confirmado, const QString& codigo) {
    return !confirmado.isEmpty() && texto.trimmed().compare(confirmado.trimmed(), Qt::CaseInsensitive) == 0 ? codigo : QString();
}

bool NCMNoIBPT(TConexao& c, const QString& ncm) {
    // The whole code has to match; the first digits of an NCM are not enough. While the IBPT table
    // is empty, the answer is false for every NCM.
    TConsulta q(c, QStringLiteral("SELECT FIRST 1 1 FROM IBPT WHERE CODIGO = :C"));
    q.Param(QStringLiteral("C")).ComoTexto(ncm.trimmed());
    q.Abrir();
    return !q.Vazia();
}
