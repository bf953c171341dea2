/*
 * Lists products with their tax fields and writes codes into many of them at once. The two bulk
 * adjustments take the listed codes and the marked ones, check all that was typed before the first
 * write, then update product by product and report progress. The NCM fillers work on the whole
 * list inside one transaction and pass over services and products that already have an NCM. A
 * refused request comes back as a result with a title and a text, not as an exception. The last
 * functions build the printable page of invalid NCMs and save it in the program's report folder.
 */
#include "fiscal/rules/RepasseNCM.h"

#include "core/log/Log.h"
#include "fiscal/rules/ClassificacaoTributaria.h"
#include "fiscal/rules/NCMResolverService.h"
#include "fiscal/rules/RegrasFiscais.h"
#include "platform/base/Decimal.h"
#include "platform/base/PastaDoPrograma.h"
#include "platform/db/Conexao.h"
#include "platform/db/Consulta.h"
#include "platform/db/Transacao.h"

#include <QDir>
#include <QSaveFile>
#include <stdexcept>

namespace {
const QString kProdutos = QStringLiteral("Produtos");
// In the grid's order; the columns after CCLASSTRIB's texts are read, not shown.
const QString kColunas = QStringLiteral(
    "P.CODIGO, P.CODBARRA, P.DESCRICAO, P.QTD_ATUAL, P.PR_VENDA, P.UNIDADE, P.NCM, P.CFOP, P.CEST, P.CSTICMS, P.CSTE, P.CSTS, "
    "P.SITUACAO_TRIBUTARIA, P.CSOSN, P.ORIGEM, P.ALIQ_PIS, P.ALIQ_COF, P.CCLASSTRIB, "
    "(SELECT FIRST 1 O.NOME_CCLASSTRIB FROM CCLASSTRIB_OFICIAL O WHERE O.CCLASSTRIB = P.CCLASSTRIB) AS NOME_CCLASSTRIB, "
    "(SELECT FIRST 1 O.DESCR_CST_IBSCBS FROM CCLASSTRIB_OFICIAL O WHERE O.CCLASSTRIB = P.CCLASSTRIB) AS DESCR_CST_IBSCBS, "
    "P.GRUPO, P.ETQ, P.ALIQ_IBS_UF, P.ALIQ_IBS_MUN, P.ALIQ_IS, P.RED_IBS_PERC, P.DIF_IBS_PERC, P.CRED_PRES_CBS_PERC, "
    "P.CRED_PRES_IBS_PERC, P.CST_IS, P.CST_IBS_CBS, P.ALIQ_CBS");

QString Ou(const QString& v) { return v.isEmpty() ? QStringLiteral("-") : v; }

// The marked codes among the listed ones, in list order.
QList<int> Marcados(const QList<int>& listados, const QSet<int>& marcados) {
    // Walks the list and not the set, because a QSet has no order and may hold marks of products
    // no longer listed. List 7, 3, 9 with marks 9, 7, 5 gives 7, 9.
    QList<int> r;
    for (int c : listados)
        if (marcados.contains(c)) r << c;
    return r;
}

bool Digitos(const QString& t, int minimo, int maximo) {
    // Both bounds are inclusive. The lower one is what refuses an empty text, since all_of is true
    // when there is nothing to test.
    return t.size() >= minimo && t.size() <= maximo && std::all_of(t.begin(), t.end(), [](QChar ch) { return ch.isDigit(); });
}

// The first code of the options that is not of its kind's form, as a refusal
// (nothing is written then); empty when every applying code is well formed.
// A code is copied into every marked product as typed.
struct TFormaDoCodigo {
    // False skips the entry, so a code that is switched off or blank is not checked for form.
    bool aplica;
    QString valor;
    int minimo, maximo;
    const char* mensagem;
};
TResultadoRepasse CodigoMalFormado(std::initializer_list<TFormaDoCodigo> codigos) {
    // Stops at the first bad code, so the order of the entries decides which message the user
    // sees. A CFOP typed as 510 fails the bounds 4 and 4 and fills the %1 of its message.
    for (const TFormaDoCodigo& c : codigos)
        if (c.aplica && !Digitos(c.valor.trimmed(), c.minimo, c.maximo))
            return {QString::fromUtf8("Valor inválido"), QString::fromUtf8(c.mensagem).arg(c.valor.trimmed()), 0};
    return {};
}

// Reads the service flag and the NCM in one query, as the NCM fillers need both. An unknown
// product gives false and an empty NCM.
bool EhServico(TConexao& c, int produto, QString* ncm = nullptr) {
    TConsulta q(c, QStringLiteral("SELECT SERVICO, NCM FROM PRODUTO WHERE CODIGO = :C"));
    q.Param(QStringLiteral("C")) = produto;
    q.Abrir();
    // Trimmed, so a column holding only blanks counts as having no NCM.
    if (ncm) *ncm = q.Vazia() ? QString() : q.Campo(1).ComoTexto().trimmed();
    return !q.Vazia() && q.Campo(0).ComoTexto().trimmed().toUpper() == QLatin1String("S");
}
}  // namespace

std::unique_ptr<TConsulta> ListarRepasse(TConexao& c, const TFiltroRepasse& f) {
    QString onde = QStringLiteral(" WHERE P.ATIVO = :ATIVO");
    // The conditions and their values grow side by side: each placeholder added to the WHERE text
    // needs its pair here, bound by name once the SQL is complete. What the user types travels as
    // a value and is not joined to the SQL.
    QList<QPair<QString, QVariant>> ps{{QStringLiteral("ATIVO"), f.Ativos ? QStringLiteral("S") : QStringLiteral("N")}};
    // Another text in Estoque adds no condition, and products of every stock level are listed.
    if (f.Estoque == QLatin1String("ATUAL")) onde += QStringLiteral(" AND P.QTD_ATUAL > 0");
    else if (f.Estoque == QLatin1String("NEGATIVO")) onde += QStringLiteral(" AND P.QTD_ATUAL < 0");
    else if (f.Estoque == QLatin1String("ZERADO")) onde += QStringLiteral(" AND P.QTD_ATUAL = 0");
    // Zero stands for no group chosen, and likewise for the brand below.
    if (f.Grupo != 0) {
        onde += QStringLiteral(" AND P.GRUPO = :GRUPO");
        ps << qMakePair(QStringLiteral("GRUPO"), QVariant(f.Grupo));
    }
    if (f.Marca != 0) {
        onde += QStringLiteral(" AND P.FK_MARCA = :MARCA");
        ps << qMakePair(QStringLiteral("MARCA"), QVariant(f.Marca));
    }
    if (!f.Descricao.trimmed().isEmpty()) {
        // CONTAINING is Firebird's match anywhere in the text, so "leite" also finds "DOCE DE
        // LEITE".
        onde += QStringLiteral(" AND UPPER(P.DESCRICAO) CONTAINING :DESCRICAO");
        ps << qMakePair(QStringLiteral("DESCRICAO"), QVariant(f.Descricao.trimmed().toUpper().left(300)));
    }
    if (!f.NCM.trimmed().isEmpty()) {
        // An exact match, unlike the description: typing 2203 does not find a product whose NCM is
        // 22030000.
        onde += QStringLiteral(" AND P.NCM = :NCM");
        ps << qMakePair(QStringLiteral("NCM"), QVariant(f.NCM.trimmed().left(300)));
    }
    if (!f.CFOP.trimmed().isEmpty()) {
        onde += QStringLiteral(" AND P.CFOP = :CFOP");
        ps << qMakePair(QStringLiteral("CFOP"), QVariant(f.CFOP.trimmed().left(300)));
    }
    LogPasso(kProdutos, QStringLiteral("repasse NCM: pesquisar"),
             QStringLiteral("descricao=%1 ncm=%2 cfop=%3").arg(f.Descricao, f.NCM, f.CFOP));
    auto q = std::make_unique<TConsulta>(c, QStringLiteral("SELECT ") + kColunas + QStringLiteral(" FROM PRODUTO P") + onde +
                                                QStringLiteral(" ORDER BY P.DESCRICAO"));
    for (const auto& [nome, valor] : ps) q->Param(nome) = valor;
    q->Abrir();
    LogInfo(kProdutos, QStringLiteral("repasse NCM: pesquisar"), QStringLiteral("%1 produto(s)").arg(q->Linhas()));
    // Handed over already open, and the caller owns it.
    return q;
}

std::unique_ptr<TConsulta> ListarNCMInvalidos(TConexao& c) {
    LogPasso(kProdutos, QStringLiteral("repasse NCM: selecionar invalidos"), QStringLiteral("ativos de NCM fora da IBPT"));
    // NOT EXISTS also lists products whose NCM is NULL, since the comparison then matches no IBPT
    // row. A NOT IN would drop them.
    auto q = std::make_unique<TConsulta>(
        c, QStringLiteral("SELECT ") + kColunas +
               QStringLiteral(" FROM PRODUTO P WHERE P.ATIVO = 'S' AND NOT EXISTS (SELECT 1 FROM IBPT I WHERE I.CODIGO = P.NCM) "
                              "ORDER BY P.DESCRICAO"));
    try {
        q->Abrir();
    } catch (const std::exception& e) {
        LogErro(kProdutos, QStringLiteral("repasse NCM: selecionar invalidos"), QString::fromUtf8(e.what()));
        // Rethrown as it came, so the caller still gets the original exception type; the catch is
        // there only for the log.
        throw;
    }
    LogInfo(kProdutos, QStringLiteral("repasse NCM: selecionar invalidos"), QStringLiteral("%1 produto(s)").arg(q->Linhas()));
    return q;
}

// Tells whether the codes about to be written demand a CEST, merely allow one, or neither, with
// the code responsible in Motivo for the message. The demanding cases are tested first: CFOP 5405
// together with CST 090 gives Exigido because of the CFOP, and the test for 90 is not reached.
TExigenciaCEST ExigenciaDoCEST(bool cfopLigado, const QString& cfop, bool cstLigado, const QString& cst, bool csosnLigado,
                               const QString& csosn) {
    TExigenciaCEST e;
    // Only the final digits matter, so a CST typed with its origin, 090, is treated like plain 90.
    const QString cst2 = UltimosDigitos(cst, 2), csosn3 = UltimosDigitos(csosn, 3);
    if (cfopLigado && cfop.trimmed() == QLatin1String("5405")) {
        e.Exigido = true;
        e.Motivo = QStringLiteral("o CFOP 5405");
    } else if (cstLigado && !cst.trimmed().isEmpty() && EnvolveST(cst2, QString(), false)) {
        e.Exigido = true;
        e.Motivo = QStringLiteral("o CST ") + cst.trimmed();
    } else if (csosnLigado && !csosn.trimmed().isEmpty() && EnvolveST(QString(), csosn3, false)) {
        e.Exigido = true;
        e.Motivo = QStringLiteral("o CSOSN ") + csosn.trimmed();
    } else if (cstLigado && cst2 == QLatin1String("90")) {
        // With 90 or 900 the code alone does not settle the matter; AjustarOpcoesICMS goes on to
        // look at the marked products.
        e.Permitido = true;
        e.Motivo = QStringLiteral("o CST ") + cst.trimmed();
    } else if (csosnLigado && csosn3 == QLatin1String("900")) {
        e.Permitido = true;
        e.Motivo = QStringLiteral("o CSOSN ") + csosn.trimmed();
    }
    return e;
}

// Blanks around the code are ignored, but punctuation is not: 2100100 passes and 21.001.00 is
// refused.
bool CESTValido(const QString& cest) { return Digitos(cest.trimmed(), 7, 7); }

TResultadoRepasse AjustarOpcoesICMS(TConexao& c, const QList<int>& listados, const QSet<int>& marcados, const TOpcoesICMS& o,
                                    const std::function<void(int)>& progresso) {
    TResultadoRepasse r;
    // An option counts only when switched on and filled in, so a blank field cannot erase the
    // column in the marked products.
    const bool cfop = o.CFOPLigado && !o.CFOP.trimmed().isEmpty();
    const bool ncm = o.NCMLigado && !o.NCM.trimmed().isEmpty();
    const bool cst = o.CSTLigado && !o.CST.trimmed().isEmpty();
    const bool csosn = o.CSOSNLigado && !o.CSOSN.trimmed().isEmpty();
    // Receives the raw switches and texts; the function makes its own tests for blank codes.
    const TExigenciaCEST exig = ExigenciaDoCEST(o.CFOPLigado, o.CFOP, o.CSTLigado, o.CST, o.CSOSNLigado, o.CSOSN);
    // A CEST is written only when one of the other codes demands or allows it. Typed next to a
    // CFOP 5102 alone, it is ignored.
    const bool cest = (exig.Exigido || exig.Permitido) && !o.CEST.trimmed().isEmpty();
    // CEST is not part of this test: it applies only through a CFOP, CST or CSOSN that is itself
    // being written.
    if (!o.Tributacao && !cfop && !ncm && !cst && !csosn)
        return {QString::fromUtf8("Atenção"), QString::fromUtf8("Nada a gravar: ligue ao menos uma opção (Tributação, CFOP, NCM, CST ou CSOSN)."), 0};
    // This r lives only inside the if and hides the outer one, which counts the updated products.
    if (const TResultadoRepasse r = CodigoMalFormado({
            {cfop, o.CFOP, 4, 4, "O CFOP tem 4 dígitos, como 5102, e o digitado é \"%1\"."},
            {ncm, o.NCM, 8, 8, "O NCM tem 8 dígitos, só números, e o digitado é \"%1\"."},
            {cst, o.CST, 2, 3, "O CST do ICMS tem 2 ou 3 dígitos, como 060, e o digitado é \"%1\"."},
            {csosn, o.CSOSN, 3, 3, "O CSOSN tem 3 dígitos, como 102, e o digitado é \"%1\"."}});
        r.Recusado())
        return r;
    // May be empty when no listed product is marked; the loops then do nothing and the result
    // reports zero products.
    const QList<int> alvo = Marcados(listados, marcados);
    if (!cest && exig.Exigido)
        return {QStringLiteral("Falta preencher"),
                QStringLiteral("Informe o CEST: ") + exig.Motivo +
                    QString::fromUtf8(" é de mercadoria com substituição tributária, e a Sefaz recusa a NF-e sem o CEST (rejeição 806)."),
                0};
    if (!cest && exig.Permitido) {
        // CST 90 / CSOSN 900 carry ST only for a product with a margin or a list value.
        bool comST = false;
        for (int p : alvo) {
            // A NULL margin or list value counts as zero. One product with either above zero is
            // enough to ask for the CEST, as the same codes go to the whole selection.
            TConsulta q(c, QStringLiteral("SELECT 1 FROM PRODUTO WHERE CODIGO = :C AND (COALESCE(MVA, 0) > 0 OR COALESCE(PAUTA_ST, 0) > 0)"));
            q.Param(QStringLiteral("C")) = p;
            q.Abrir();
            comST |= !q.Vazia();
        }
        if (comST) {
            LogPasso(kProdutos, QStringLiteral("repasse NCM: CEST do 90/900"), QStringLiteral("produtos marcados com MVA ou pauta de ST"));
            return {QStringLiteral("Falta preencher"),
                    QStringLiteral("Informe o CEST: com ") + exig.Motivo +
                        QString::fromUtf8(", o produto marcado que tem MVA ou pauta de ST sai com ICMS-ST na nota, e a Sefaz recusa a "
                                          "NF-e sem o CEST (rejeição 806)."),
                    0};
        }
    }
    // Checked only for a CEST that will be written, and still before the first update.
    if (cest && !CESTValido(o.CEST))
        return {QString::fromUtf8("CEST inválido"),
                QString::fromUtf8("O CEST tem 7 dígitos, só números, e o digitado é \"%1\". Confira o código na tabela do Convênio ICMS "
                                  "142/2018.")
                    .arg(o.CEST.trimmed()),
                0};
    static const QString situacoes[] = {QStringLiteral("T"), QStringLiteral("F"), QStringLiteral("I"), QStringLiteral("N")};
    QList<QPair<QString, QString>> colunas;
    // The choice is an index into the four letters above, held within 0 to 3: -1 would give T and
    // 7 would give N.
    if (o.Tributacao) colunas << qMakePair(QStringLiteral("SITUACAO_TRIBUTARIA"), situacoes[qBound(0, o.Situacao, 3)]);
    if (cfop) colunas << qMakePair(QStringLiteral("CFOP"), o.CFOP.trimmed());
    if (cest) colunas << qMakePair(QStringLiteral("CEST"), o.CEST.trimmed());
    if (ncm) colunas << qMakePair(QStringLiteral("NCM"), o.NCM.trimmed());
    if (cst) colunas << qMakePair(QStringLiteral("CSTICMS"), o.CST.trimmed());
    if (csosn) colunas << qMakePair(QStringLiteral("CSOSN"), o.CSOSN.trimmed());
    for (int p : alvo) {
        // Each column of each product is updated in its own transaction: three products and two
        // columns make six. An error in the middle therefore does not take back the updates
        // already completed.
        for (const auto& [coluna, valor] : colunas)
            EmTransacaoPropria(c, [&](TTransacao& tr) {
                // A column name cannot be a query parameter, so it is placed in the text; the
                // names come from the fixed list built above, and the typed value is bound.
                TConsulta u(c, QStringLiteral("UPDATE PRODUTO SET %1 = :V WHERE CODIGO = :C").arg(coluna), &tr);
                u.Param(QStringLiteral("V")).ComoTexto(valor);
                u.Param(QStringLiteral("C")) = p;
                u.Executar();
            });
        // Counts products, not columns, and goes up after all the columns of the product are
        // written. The progress callback is optional.
        ++r.Atualizados;
        if (progresso) progresso(r.Atualizados);
    }
    LogInfo(kProdutos, QStringLiteral("repasse NCM: ajustar opcoes"),
            QString::asprintf("%d produto(s); trib=%s cfop=%s ncm=%s cst=%s csosn=%s cest=%s", r.Atualizados,
                              qPrintable(o.Tributacao ? QString::number(o.Situacao) : QStringLiteral("-")),
                              qPrintable(cfop ? o.CFOP : QStringLiteral("-")), qPrintable(ncm ? o.NCM : QStringLiteral("-")),
                              qPrintable(cst ? o.CST : QStringLiteral("-")), qPrintable(csosn ? o.CSOSN : QStringLiteral("-")),
                              qPrintable(cest ? o.CEST : QStringLiteral("-"))));
    return r;
}

TResultadoRepasse AjustarPisCofins(TConexao& c, const QList<int>& listados, const QSet<int>& marcados, const TOpcoesPisCofins& o,
                                   const std::function<void(int)>& progresso) {
    // As with the ICMS options, a code that is switched on but blank is left out and its column
    // keeps its value.
    const bool cste = o.CSTELigado && !o.CSTE.trimmed().isEmpty(), csts = o.CSTSLigado && !o.CSTS.trimmed().isEmpty();
    if (const TResultadoRepasse r = CodigoMalFormado({
            {cste, o.CSTE, 2, 2, "O CST de PIS/COFINS tem 2 dígitos, como 50, e o digitado é \"%1\"."},
            {csts, o.CSTS, 2, 2, "O CST de PIS/COFINS tem 2 dígitos, como 01, e o digitado é \"%1\"."}});
        r.Recusado())
        return r;
    QList<QPair<QString, QVariant>> colunas;
    if (o.CSTELigado && !o.CSTE.trimmed().isEmpty()) colunas << qMakePair(QStringLiteral("CSTE"), QVariant(o.CSTE.trimmed()));
    if (o.CSTSLigado && !o.CSTS.trimmed().isEmpty()) colunas << qMakePair(QStringLiteral("CSTS"), QVariant(o.CSTS.trimmed()));
    if (o.Origem >= 0 && o.Origem <= 7) colunas << qMakePair(QStringLiteral("ORIGEM"), QVariant(o.Origem));
    for (const auto& [coluna, texto] : {qMakePair(QStringLiteral("ALIQ_PIS"), o.AliqPIS), qMakePair(QStringLiteral("ALIQ_COF"), o.AliqCOF)}) {
        // A blank rate means leave the column alone, which differs from typing 0, a valid rate
        // that is written.
        if (texto.trimmed().isEmpty()) continue;
        const auto v = Decimal::Ler(texto.trimmed());
        // Both ends are accepted: 0 and 100 pass, 100.01 and -1 are refused, and so is text that
        // is not a number. One bad rate refuses the whole request, even when the other is good.
        if (!v || *v < Decimal() || *v > Decimal::DeInteiro(100))
            return {QString::fromUtf8("Valor inválido"),
                    QString::fromUtf8("\"%1\" não é uma alíquota válida: use um percentual de 0 a 100, como 1,65.").arg(texto.trimmed()), 0};
        colunas << qMakePair(coluna, QVariant::fromValue(*v));
    }
    // Stops here because an UPDATE with an empty SET list would not be valid SQL.
    if (colunas.isEmpty())
        return {QString::fromUtf8("Atenção"),
                QString::fromUtf8("Nada a gravar: ligue o CST de entrada ou de saída, escolha a origem ou digite uma alíquota."), 0};
    QStringList sets, nomes;
    for (const auto& col : colunas) {
        // The column name is also the parameter name, giving "CSTE = :CSTE, ALIQ_PIS = :ALIQ_PIS",
        // so the loop below can bind by the same key. A column called CODIGO could not join the
        // list, as that parameter belongs to the WHERE.
        sets << col.first + QStringLiteral(" = :") + col.first;
        nomes << col.first;
    }
    LogPasso(kProdutos, QStringLiteral("repasse NCM: ajustar PIS/COFINS"), nomes.join(QStringLiteral(", ")));
    TResultadoRepasse r;
    for (int p : Marcados(listados, marcados)) {
        // One UPDATE carries all the columns, so a product gets the whole set or nothing; the
        // products remain independent of each other.
        EmTransacaoPropria(c, [&](TTransacao& tr) {
            TConsulta u(c, QStringLiteral("UPDATE PRODUTO SET %1 WHERE CODIGO = :CODIGO").arg(sets.join(QStringLiteral(", "))), &tr);
            for (const auto& [coluna, valor] : colunas) u.Param(coluna) = valor;
            u.Param(QStringLiteral("CODIGO")) = p;
            u.Executar();
        });
        ++r.Atualizados;
        if (progresso) progresso(r.Atualizados);
    }
    LogInfo(kProdutos, QStringLiteral("repasse NCM: ajustar PIS/COFINS"),
            QStringLiteral("%1 produto(s): %2").arg(r.Atualizados).arg(nomes.join(QStringLiteral(", "))));
    return r;
}

// Uses the same filter as the bulk adjustments, so the number matches the products they would go
// through, without marks that are off the list.
int QuantosMarcados(const QList<int>& listados, const QSet<int>& marcados) { return int(Marcados(listados, marcados).size()); }

void GravarClassificacaoDoProduto(TConexao& c, int produto, const QString& cclasstrib) {
    const QString codigo = cclasstrib.trimmed();
    // A blank code is allowed and clears the classification. Any other must be in the official
    // table, or this throws before a transaction is opened.
    if (!codigo.isEmpty() && !ClassificacaoOficial(c, codigo))
        throw std::invalid_argument(QString::fromUtf8("A classificação %1 não está na tabela oficial.").arg(codigo).toStdString());
    EmTransacaoPropria(c, [&](TTransacao& tr) {
        TConsulta u(c, QStringLiteral("UPDATE PRODUTO SET CCLASSTRIB = :CL WHERE CODIGO = :C"), &tr);
        // Cleared with NULL rather than an empty text, so the column reads as not classified.
        u.Param(QStringLiteral("CL")) = codigo.isEmpty() ? QVariant() : QVariant(codigo);
        u.Param(QStringLiteral("C")) = produto;
        u.Executar();
    });
    LogInfo(kProdutos, QStringLiteral("repasse NCM: classificacao IBS/CBS"),
            QStringLiteral("produto %1 -> %2").arg(produto).arg(codigo.isEmpty() ? QStringLiteral("-") : codigo));
}

QString NCMDoGrupo(TConexao& c, const QString& nomeGrupo) {
    // When several descriptions contain the name, MIN picks the lowest code. An aggregate returns
    // a row even without a match, so it is the empty text that tells the caller nothing was found.
    TConsulta q(c, QStringLiteral("SELECT MIN(CODIGO) FROM IBPT WHERE TIPO = '0' AND UPPER(DESCRICAO) CONTAINING :N"));
    // Only the first 35 characters take part in the search; a longer group name is matched by its
    // beginning.
    q.Param(QStringLiteral("N")).ComoTexto(nomeGrupo.trimmed().toUpper().left(35));
    q.Abrir();
    return q.Vazia() ? QString() : q.Campo(0).ComoTexto().trimmed();
}

TResultadoAutoNCM AutoNCMGrupo(TConexao& c, const QList<int>& listados, const QString& nomeGrupo) {
    const QString nome = nomeGrupo.trimmed().toUpper();
    LogPasso(kProdutos, QStringLiteral("repasse NCM: auto NCM grupo"), nome);
    TResultadoAutoNCM r;
    r.NCM = NCMDoGrupo(c, nome);
    // Without a code there is nothing to write, so it returns before the transaction with an empty
    // NCM for the caller to test.
    if (r.NCM.isEmpty()) {
        LogAviso(kProdutos, QStringLiteral("repasse NCM: auto NCM grupo"), nome + QStringLiteral(" -> nenhum NCM na IBPT"));
        return r;
    }
    EmTransacaoPropria(c, [&](TTransacao& tr) {
        // Zeroed inside the body, so the counts cover just this run of it.
        r.Gravados = r.Servicos = 0;
        for (int p : listados) {
            QString ncm;
            const bool servico = EhServico(c, p, &ncm);
            // Tested before the service flag, so Servicos counts only the services without an NCM.
            if (!ncm.isEmpty()) continue;
            if (servico) {
                ++r.Servicos;
                continue;
            }
            // The blank test is repeated in the UPDATE, so an NCM stored between the read and this
            // write is not overwritten.
            TConsulta u(c, QStringLiteral("UPDATE PRODUTO SET NCM = :N WHERE CODIGO = :C AND COALESCE(TRIM(NCM), '') = ''"), &tr);
            u.Param(QStringLiteral("N")).ComoTexto(r.NCM);
            u.Param(QStringLiteral("C")) = p;
            u.Executar();
            ++r.Gravados;
        }
    });
    LogInfo(kProdutos, QStringLiteral("repasse NCM: auto NCM grupo"),
            QStringLiteral("%1 -> NCM %2 em %3 produto(s), %4 servico(s) de fora").arg(nome, r.NCM).arg(r.Gravados).arg(r.Servicos));
    return r;
}

// Asks the resolver for an NCM for each listed product that lacks one and returns one line of text
// per product tried. Services and products that already have an NCM are passed over without a
// line.
QStringList NCMPorSugestao(TConexao& c, const QList<int>& listados, TNCMResolverService& servico) {
    QStringList log;
    EmTransacaoPropria(c, [&](TTransacao& tr) {
        for (int p : listados) {
            QString ncm;
            if (EhServico(c, p, &ncm) || !ncm.isEmpty()) continue;
            TConsulta d(c, QStringLiteral("SELECT DESCRICAO FROM PRODUTO WHERE CODIGO = :C"), &tr);
            d.Param(QStringLiteral("C")) = p;
            d.Abrir();
            const QString descricao = d.Campo(0).ComoTexto().trimmed();
            // Shortened only for the log line; the resolver gets the whole description, in lower
            // case.
            const QString inicio = descricao.left(40);
            const TNCMResultado res = servico.ResolverDetalhado(descricao.toLower());
            // A failed lookup does not stop the batch: its reason goes to the log and the next
            // product follows.
            if (!res.Sucesso) {
                log << inicio + QStringLiteral("  ->  sem NCM: ") + res.Erro;
                continue;
            }
            // Only an accepted decision is written. A weaker suggestion is still shown with its
            // summary, so the user can judge it and fill in the code by hand.
            if (res.Decisao() != TNCMDecisao::ndAceitar) {
                log << inicio + QStringLiteral("  ->  ") + res.Resumo() + QString::fromUtf8("  (confiança baixa: não gravado)");
                continue;
            }
            TConsulta u(c, QStringLiteral("UPDATE PRODUTO SET NCM = :N WHERE CODIGO = :C"), &tr);
            u.Param(QStringLiteral("N")).ComoTexto(res.NCM);
            u.Param(QStringLiteral("C")) = p;
            u.Executar();
            log << inicio + QStringLiteral("  ->  ") + res.Resumo();
        }
    });
    return log;
}

QString HtmlNCMInvalido(const QString& empresa, const QString& quando, const QList<QStringList>& linhas, const QString& rodape) {
    // Each text put into the page goes through this, so a description with < or & shows as typed
    // and does not break the table.
    auto esc = [](const QString& s) { return s.toHtmlEscaped(); };
    QString h = QStringLiteral(
        "<!DOCTYPE html>\n<html lang=\"pt-BR\"><head><meta charset=\"UTF-8\"><title>Relatório de Busca de NCM Inválidos</title>"
        "<style>table{border-collapse:collapse;width:100%}th,td{border:1px solid black;padding:5px;text-align:left}"
        "th{background:#f2f2f2}@media print{button{display:none}}</style></head><body>"
        "<h2>Relatório de Produtos com NCM Inválidos</h2>");
    // Both values go in one arg call, which replaces the two places in a single pass; a "%2"
    // inside the company name is then not taken as a placeholder.
    h += QStringLiteral("<p><b>Empresa:</b> %1</p><p><b>Data/Hora de geração:</b> %2</p>").arg(esc(empresa), esc(quando));
    h += QStringLiteral("<button onclick=\"window.print()\">Imprimir</button>"
                        "<table><tr><th>Código</th><th>Cod.Barras</th><th>Descrição</th><th>NCM</th></tr>");
    for (const QStringList& l : linhas) {
        h += QStringLiteral("<tr>");
        // Expects code, barcode, description and NCM in this order. value(i) gives an empty text
        // past the end, so a row of three cells still yields four columns, and cells beyond the
        // fourth are ignored.
        for (int i = 0; i < 4; ++i) h += QStringLiteral("<td>") + esc(l.value(i)) + QStringLiteral("</td>");
        h += QStringLiteral("</tr>");
    }
    h += QStringLiteral("</table><p>%1</p></body></html>\n").arg(esc(rodape));
    return h;
}

QString GravarHtmlNCMInvalido(const QString& html) {
    const QString pasta = PastaDoPrograma::Arquivo(QStringLiteral("Relatorio"));
    // Creates the folder when it is missing and does nothing when it exists. A failure here shows
    // up when the file is opened.
    QDir().mkpath(pasta);
    // The name is fixed, so each report replaces the one before.
    const QString caminho = QDir(pasta).filePath(QStringLiteral("ncm_invalido.html"));
    // QSaveFile writes to a temporary file and puts it in place only on commit, so a failed write
    // leaves the previous report as it was.
    QSaveFile f(caminho);
    // The steps run in this order and stop at the first failure. Without the commit, the written
    // text would be discarded.
    if (!f.open(QIODevice::WriteOnly) || f.write(html.toUtf8()) < 0 || !f.commit())
        throw std::runtime_error(QStringLiteral("Não foi possível gravar %1: %2").arg(caminho, f.errorString()).toStdString());
    return caminho;
}
