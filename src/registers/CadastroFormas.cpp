/*
 * Lists, counts, reads, saves, deletes and deactivates rows of FORMA_PAGAMENTO, and supplies the
 * fixed choice lists and hints for their codes. An edit starts in NovaFormaDePagamento or
 * LerFormaDePagamento and ends in GravarFormaDePagamento, where ConferirFormaParaGravar judges it
 * before an insert or update runs inside GravarAtomico. Reading and saving mirror each other in
 * turning S/N flags and nulls into bools, -1 or blank text, so a change to one side needs the same
 * change on the other. Apart from the static choice lists, nothing is kept between calls.
 */
#include "registers/CadastroFormas.h"

#include "core/data/Dados.h"
#include "core/log/Log.h"
#include "platform/db/Consulta.h"

namespace {
const QString kCadastros = QStringLiteral("Cadastros");
const QString kEvento = QStringLiteral("Formas de pagamento");

QString SN(bool v) { return v ? QStringLiteral("S") : QStringLiteral("N"); }
// Keys of zero or below mean "none chosen" and are stored as null, so a foreign key column never
// receives 0.
QVariant ChaveOuNulo(int v) { return v > 0 ? QVariant(v) : QVariant(); }
// Text of spaces only also becomes null; other text is stored trimmed.
QVariant TextoOuNulo(const QString& t) { return t.trimmed().isEmpty() ? QVariant() : QVariant(t.trimmed()); }
}  // namespace

// Builds the WHERE clause from fixed fragments and passes the typed text as a parameter. Situacao
// 1 keeps active methods, 2 the inactive ones, and another value applies no filter. Coluna picks
// both the column searched and the column sorted: 0 is the code, anything else the description.
QList<TFormaListada> ListarFormas(TDados& d, const TFiltroFormas& f) {
    QStringList onde;
    // A null ATIVO counts as active, here as in ContarFormas and in the row reading below.
    if (f.Situacao == 1) onde << QStringLiteral("COALESCE(ATIVO, 'S') = 'S'");
    if (f.Situacao == 2) onde << QStringLiteral("COALESCE(ATIVO, 'S') <> 'S'");
    const QString busca = f.Busca.trimmed();
    QVariant valor;
    if (!busca.isEmpty()) {
        if (f.Coluna == 0) {
            bool ok = false;
            const int n = busca.toInt(&ok);
            // A text that is no number finds nothing.
            onde << (ok ? QStringLiteral("CODIGO = :BUSCA") : QStringLiteral("1 = 0"));
            if (ok) valor = n;
        } else {
            // Matches the start of the description, not any part of it: "car" is sent as "CAR" and
            // finds CARTÃO DE CRÉDITO but not VALE CARTÃO.
            onde << QStringLiteral("UPPER(DESCRICAO) STARTING WITH :BUSCA");
            valor = busca.toUpper();
        }
    }
    TConsulta q(d.Conexao, QStringLiteral("SELECT CODIGO, DESCRICAO, TIPO, GERACR, ATALHO, USAVD, ATIVO FROM FORMA_PAGAMENTO") +
                               (onde.isEmpty() ? QString() : QStringLiteral(" WHERE ") + onde.join(QStringLiteral(" AND "))) +
                               QStringLiteral(" ORDER BY ") + (f.Coluna == 0 ? QStringLiteral("CODIGO") : QStringLiteral("DESCRICAO")) +
                               (f.Decrescente ? QStringLiteral(" DESC") : QStringLiteral(" ASC")));
    // valor is set only when a condition with :BUSCA was added, so the parameter is not touched in
    // a query that lacks it, such as the 1 = 0 case.
    if (valor.isValid()) q.Param(QStringLiteral("BUSCA")) = valor;
    q.Abrir();
    QList<TFormaListada> formas;
    for (q.Primeiro(); !q.Eof(); q.Proximo()) {
        TFormaListada l;
        l.Codigo = q.Campo(0).ComoInteiro();
        l.Descricao = q.Campo(1).ComoTexto().trimmed();
        l.Tipo = q.Campo(2).ComoTexto().trimmed();
        l.GeraCR = q.Campo(3).ComoTexto().trimmed();
        l.Atalho = q.Campo(4).ComoTexto().trimmed();
        // Anything other than N leaves the method available for sales; only ATIVO needs an
        // explicit S once it is filled in.
        l.NaVenda = q.Campo(5).ComoTexto().trimmed() != QLatin1String("N");
        // A method is inactive only when ATIVO is set and not 'S'.
        l.Ativa = q.Campo(6).EhNulo() || q.Campo(6).ComoTexto().trimmed() == QLatin1String("S");
        formas << l;
    }
    return formas;
}

// Counts the methods in one pass: the total, the active ones, and the active ones not barred from
// sales. An inactive method with USAVD = 'S' therefore adds to Total alone.
TContagemFormas ContarFormas(TDados& d) {
    TContagemFormas c;
    try {
        TConsulta q(d.Conexao, QStringLiteral("SELECT COUNT(*), SUM(IIF(COALESCE(ATIVO, 'S') = 'S', 1, 0)), "
                                              "SUM(IIF(COALESCE(ATIVO, 'S') = 'S' AND COALESCE(USAVD, '') <> 'N', 1, 0)) "
                                              "FROM FORMA_PAGAMENTO"));
        // An aggregate without GROUP BY returns one row even for an empty table, so no check for
        // an empty result is needed before reading.
        q.Abrir();
        c.Total = q.Campo(0).ComoInteiro();
        c.Ativas = q.Campo(1).ComoInteiro();
        c.NaVenda = q.Campo(2).ComoInteiro();
    } catch (const std::exception& e) {
        LogErro(kCadastros, QStringLiteral("contagem das formas"), MensagemDaExcecao(e));
        // The counters may be partly filled when a read fails, so they are reset together; the
        // caller gets the default counts instead of an exception.
        c = TContagemFormas();
    }
    return c;
}

// Only prepares defaults in memory: no financial movement, one instalment and a zero rate. The
// code is drawn later, when GravarFormaDePagamento inserts the row.
TFormaCompleta NovaFormaDePagamento() {
    TFormaCompleta f;
    f.GeraCR = QStringLiteral("N");
    f.Parcelas = QStringLiteral("1");
    f.Taxa = Decimal(0, 2);
    return f;
}

// Reads one method by code. Fields are taken by position, so a column added in the middle of the
// SELECT shifts the indexes after it; add new ones at the end.
TFormaCompleta LerFormaDePagamento(TDados& d, int codigo) {
    TConsulta q(d.Conexao, QStringLiteral("SELECT CODIGO, DESCRICAO, TIPO, GERACR, ATALHO, FKCONTADESTINO, FK_PESSOA, PARCELAS, "
                                          "INTERVALO, DIAS, TAXA, USA_TEF, USA_SUPERTEF, TIPO_FINANCIAMENTOTEF, BANDEIRA_PADRAO, "
                                          "ATIVO, USAVD, USACR, USA_CREDITO_CLIENTE, EXIGE_CAPTURA_CART, SUGERE_CEDULAS "
                                          "FROM FORMA_PAGAMENTO WHERE CODIGO = :C"));
    q.Param(QStringLiteral("C")) = codigo;
    q.Abrir();
    TFormaCompleta f;
    // An unknown code is not an error: the caller receives a default-constructed TFormaCompleta.
    if (q.Vazia()) return f;
    auto texto = [&q](int i) { return q.Campo(i).ComoTexto().trimmed(); };
    f.Codigo = q.Campo(0).ComoInteiro();
    f.Descricao = texto(1);
    f.Tipo = texto(2);
    f.GeraCR = texto(3);
    f.Atalho = texto(4);
    f.ContaDestino = q.Campo(5).ComoInteiro();
    f.Administradora = q.Campo(6).ComoInteiro();
    f.Parcelas = q.Campo(7).EhNulo() ? QString() : texto(7);
    f.Intervalo = q.Campo(8).ComoInteiro();
    f.Dias = q.Campo(9).ComoInteiro();
    f.Taxa = q.Campo(10).ComoDecimal();
    // Two S/N columns become one choice: 1 for USA_TEF, 2 for USA_SUPERTEF, 0 for neither. If both
    // hold S, USA_TEF wins, and the next save writes N to the other.
    f.Provedor = texto(11) == QLatin1String("S") ? 1 : texto(12) == QLatin1String("S") ? 2 : 0;
    // -1 stands for null because 0 is a value that can be stored; saving turns negatives back into
    // null.
    f.Financiamento = q.Campo(13).EhNulo() ? -1 : q.Campo(13).ComoInteiro();
    f.BandeiraPadrao = texto(14);
    f.Ativa = q.Campo(15).EhNulo() || texto(15) == QLatin1String("S");
    f.NaVenda = texto(16) != QLatin1String("N");
    f.NoFinanceiro = texto(17) != QLatin1String("N");
    f.UsaCreditoCliente = texto(18) == QLatin1String("S");
    f.ExigeCaptura = texto(19) == QLatin1String("S");
    f.SugereCedulas = texto(20) == QLatin1String("S");
    return f;
}

// Validates, then inserts when f.Codigo is zero or below and updates otherwise. A refusal returns
// before a number is drawn or anything is written; after success f carries the final code.
TRecusa GravarFormaDePagamento(TDados& d, TFormaCompleta& f) {
    TFormaEditada e;
    e.Codigo = f.Codigo;
    e.Descricao = f.Descricao;
    e.Tipo = f.Tipo;
    e.GeraCR = f.GeraCR;
    e.Atalho = f.Atalho;
    e.ContaDestino = f.ContaDestino;
    e.Parcelas = f.Parcelas;
    e.Intervalo = f.Intervalo;
    const TRecusa r = ConferirFormaParaGravar(d, e);
    if (!r.Vazia()) return r;
    const bool nova = f.Codigo <= 0;
    // The new number goes into a local copy, so an exception during the write leaves f.Codigo as
    // it was and a retry is still treated as an insert.
    int codigo = f.Codigo;
    d.GravarAtomico(QStringLiteral("gravar forma de pagamento"), [&] {
        if (nova) codigo = d.Numerador(QStringLiteral("FORMA_PAGAMENTO"), QStringLiteral("CODIGO"), QStringLiteral("N"));
        // Both statements use the same parameter names, so the one block of assignments below
        // serves either; a name added to one must be added to the other. GERACH, ECARTAO and
        // ENTRADA get fixed values on insert and are left alone by the update.
        TConsulta q(d.Conexao,
                    nova ? QStringLiteral("INSERT INTO FORMA_PAGAMENTO (CODIGO, DESCRICAO, TIPO, GERACR, GERACH, ECARTAO, ENTRADA, "
                                          "ATALHO, FKCONTADESTINO, FK_PESSOA, PARCELAS, INTERVALO, DIAS, TAXA, USA_TEF, "
                                          "USA_SUPERTEF, TIPO_FINANCIAMENTOTEF, BANDEIRA_PADRAO, ATIVO, USAVD, USACR, "
                                          "USA_CREDITO_CLIENTE, EXIGE_CAPTURA_CART, SUGERE_CEDULAS) VALUES (:CODIGO, :DESCRICAO, "
                                          ":TIPO, :GERACR, 'N', 'N', 0, :ATALHO, :CONTA, :PESSOA, :PARCELAS, :INTERVALO, :DIAS, "
                                          ":TAXA, :TEF, :SUPERTEF, :FINANCIAMENTO, :BANDEIRA, :ATIVO, :USAVD, :USACR, :CREDITO, "
                                          ":CAPTURA, :CEDULAS)")
                         : QStringLiteral("UPDATE FORMA_PAGAMENTO SET DESCRICAO = :DESCRICAO, TIPO = :TIPO, GERACR = :GERACR, "
                                          "ATALHO = :ATALHO, FKCONTADESTINO = :CONTA, FK_PESSOA = :PESSOA, PARCELAS = :PARCELAS, "
                                          "INTERVALO = :INTERVALO, DIAS = :DIAS, TAXA = :TAXA, USA_TEF = :TEF, "
                                          "USA_SUPERTEF = :SUPERTEF, TIPO_FINANCIAMENTOTEF = :FINANCIAMENTO, "
                                          "BANDEIRA_PADRAO = :BANDEIRA, ATIVO = :ATIVO, USAVD = :USAVD, USACR = :USACR, "
                                          "USA_CREDITO_CLIENTE = :CREDITO, EXIGE_CAPTURA_CART = :CAPTURA, "
                                          "SUGERE_CEDULAS = :CEDULAS WHERE CODIGO = :CODIGO"));
        q.Param(QStringLiteral("CODIGO")) = codigo;
        // Trimmed before the cut, so leading spaces do not use up the 30 characters kept.
        q.Param(QStringLiteral("DESCRICAO")) = f.Descricao.trimmed().toUpper().left(30);
        q.Param(QStringLiteral("TIPO")) = f.Tipo.trimmed().toUpper();
        q.Param(QStringLiteral("GERACR")) = TextoOuNulo(f.GeraCR);
        q.Param(QStringLiteral("ATALHO")) = TextoOuNulo(f.Atalho.toUpper());
        q.Param(QStringLiteral("CONTA")) = ChaveOuNulo(f.ContaDestino);
        // The card administrator names the titles only when the method opens titles.
        q.Param(QStringLiteral("PESSOA")) = f.GeraCR == QLatin1String("R") ? ChaveOuNulo(f.Administradora) : QVariant();
        // Blank is saved as null and read back as blank, which keeps "not given" apart from 0.
        q.Param(QStringLiteral("PARCELAS")) = f.Parcelas.trimmed().isEmpty() ? QVariant() : QVariant(f.Parcelas.trimmed().toInt());
        q.Param(QStringLiteral("INTERVALO")) = f.Intervalo;
        q.Param(QStringLiteral("DIAS")) = f.Dias;
        q.Param(QStringLiteral("TAXA")) = QVariant::fromValue(f.Taxa.Arredondado(2));
        // Provedor spreads over two flags, at most one of them S: 2 gives USA_TEF = N and
        // USA_SUPERTEF = S.
        q.Param(QStringLiteral("TEF")) = SN(f.Provedor == 1);
        q.Param(QStringLiteral("SUPERTEF")) = SN(f.Provedor == 2);
        q.Param(QStringLiteral("FINANCIAMENTO")) = f.Financiamento >= 0 ? QVariant(f.Financiamento) : QVariant();
        q.Param(QStringLiteral("BANDEIRA")) = TextoOuNulo(f.BandeiraPadrao);
        q.Param(QStringLiteral("ATIVO")) = SN(f.Ativa);
        q.Param(QStringLiteral("USAVD")) = SN(f.NaVenda);
        q.Param(QStringLiteral("USACR")) = SN(f.NoFinanceiro);
        q.Param(QStringLiteral("CREDITO")) = SN(f.UsaCreditoCliente);
        q.Param(QStringLiteral("CAPTURA")) = SN(f.ExigeCaptura);
        q.Param(QStringLiteral("CEDULAS")) = SN(f.SugereCedulas);
        q.Executar();
    });
    f.Codigo = codigo;
    LogInfo(kCadastros, kEvento, QStringLiteral("gravada %1 - %2").arg(codigo).arg(f.Descricao.trimmed().toUpper()));
    return TRecusa();
}

// Removes the row outright, whereas InativarFormaDePagamento keeps it in the table.
void ExcluirFormaDePagamento(TDados& d, int codigo) {
    d.GravarAtomico(QStringLiteral("excluir forma de pagamento"), [&] {
        TConsulta q(d.Conexao, QStringLiteral("DELETE FROM FORMA_PAGAMENTO WHERE CODIGO = :C"));
        q.Param(QStringLiteral("C")) = codigo;
        q.Executar();
    });
}

// Touches ATIVO alone, so USAVD and the other settings survive. The method leaves the Ativas and
// NaVenda counts but stays in Total.
void InativarFormaDePagamento(TDados& d, int codigo) {
    d.GravarAtomico(QStringLiteral("inativar forma"), [&] {
        TConsulta q(d.Conexao, QStringLiteral("UPDATE FORMA_PAGAMENTO SET ATIVO = 'N' WHERE CODIGO = :C"));
        q.Param(QStringLiteral("C")) = codigo;
        q.Executar();
    });
}

// Pairs the code of each PESSOA marked ADM with a "name | CNPJ" label. COALESCE matters because
// joining a null in SQL would make the whole label null; ORDER BY 2 sorts by that label.
QList<QPair<int, QString>> AdministradorasDeCartao(TDados& d) {
    TConsulta q(d.Conexao, QStringLiteral("SELECT CODIGO, TRIM(COALESCE(RAZAO, '')) || ' | ' || TRIM(COALESCE(CNPJ, '')) AS NOME "
                                          "FROM PESSOA WHERE ADM = 'S' ORDER BY 2"));
    q.Abrir();
    QList<QPair<int, QString>> l;
    for (q.Primeiro(); !q.Eof(); q.Proximo()) l.append({q.Campo(0).ComoInteiro(), q.Campo(1).ComoTexto()});
    return l;
}

// Pairs of TIPO letter and caption, in display order. These letters are separate from the GERACR
// ones in DestinosNoCadastro: D is cash here but a deposit there, and X is a deposit here but the
// cash drawer there. TipoUsaTef and FinanciamentosDoTipo test the letters, so a new type may need
// a place in them too.
const QList<QPair<QString, QString>>& TiposDeFormaNoCadastro() {
    static const QList<QPair<QString, QString>> t = {
        {"D", QStringLiteral("DINHEIRO")},
        {"Q", QStringLiteral("CHEQUE")},
        {"F", QString::fromUtf8("CRÉDITO LOJA")},
        {"X", QString::fromUtf8("DEPÓSITO")},
        {"C", QString::fromUtf8("CARTÃO DE CRÉDITO")},
        {"E", QString::fromUtf8("CARTÃO DE DÉBITO")},
        {"B", QString::fromUtf8("BOLETO BANCÁRIO")},
        {"R", QString::fromUtf8("VALE REFEIÇÃO (VOUCHER)")},
        {"O", QString::fromUtf8("VALE COMBUSTÍVEL (VOUCHER)")},
        {"P", QStringLiteral("VALE PRESENTE (VOUCHER)")},
        {"V", QString::fromUtf8("CONVÊNIO")},
        {"T", QStringLiteral("OUTROS")},
        {"A", QString::fromUtf8("CARTÃO TEF")},
        {"I", QString::fromUtf8("PAGAMENTO INSTANTÂNEO (PIX)")}};
    return t;
}

// Pairs of GERACR letter and caption. R also decides whether GravarFormaDePagamento stores the
// administrator, and a new letter needs its hint in DicaDoDestino.
const QList<QPair<QString, QString>>& DestinosNoCadastro() {
    static const QList<QPair<QString, QString>> t = {{"X", QStringLiteral("Entra no caixa")},
                                                     {"R", QString::fromUtf8("Gera título no contas a receber")},
                                                     {"C", QStringLiteral("Lança na ficha (conta corrente) do cliente")},
                                                     {"T", QString::fromUtf8("Troca / vale (não entra dinheiro)")},
                                                     {"D", QString::fromUtf8("Depósito em conta")},
                                                     {"N", QStringLiteral("Nenhum movimento financeiro")}};
    return t;
}

// Ignores case and surrounding spaces, so " r " gives the hint for R; an unknown or blank letter
// gives a null string.
QString DicaDoDestino(const QString& geracr) {
    const QString k = geracr.trimmed().toUpper();
    if (k == QLatin1String("X"))
        return QString::fromUtf8("O valor entra na gaveta e no fechamento do caixa. É o dinheiro, o PIX e o cartão do dia a dia.");
    if (k == QLatin1String("R"))
        return QString::fromUtf8("Abre parcelas no contas a receber, com o número de parcelas e o intervalo desta tela.");
    if (k == QLatin1String("C"))
        return QString::fromUtf8("Grava na ficha do cliente (a \"notinha\"). Não gera título nem entra no caixa.");
    if (k == QLatin1String("T"))
        return QString::fromUtf8("Fecha a venda sem lastro: é o vale de troca. A movimentação fica na trilha de auditoria do PDV.");
    if (k == QLatin1String("D")) return QString::fromUtf8("Abre a tela de depósito para escolher a conta e o comprovante.");
    if (k == QLatin1String("N"))
        return QString::fromUtf8("Nada acontece no financeiro. Use quando outro módulo cuida do dinheiro.");
    return QString();
}

// Card brands with their two-digit codes, built once on the first call and shared afterwards.
const QList<QPair<QString, QString>>& BandeirasDoCartao() {
    static const QList<QPair<QString, QString>> b = [] {
        const char* const nomes[] = {"Visa",    "MasterCard", "American Express", "Sorocred",    "Diners Club", "Elo",
                                     "Hipercard", "Aura",     "Cabal",            "Alelo",       "BanesCard",   "CalCard",
                                     "Credz",   "Discover",   "GoodCard",         "GreenCard",   "Hiper",       "JCB",
                                     "Mais",    "MaxVan",     "Policard",         "RedeCompras", "Sodexo",      "ValeCard",
                                     "Verocheque", "VR",      "Ticket"};
        QList<QPair<QString, QString>> l;
        // The code comes from the position in nomes, before sorting: Elo is sixth and gets 06.
        // Inserting or moving a name would change the meaning of codes already saved in
        // BANDEIRA_PADRAO, so new names go at the end and the limit of 27 grows with them.
        for (int i = 0; i < 27; ++i) l.append({QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0')), QLatin1String(nomes[i])});
        // Sorts for display only; each code travels with its name, so Alelo comes first among the
        // brands and still carries 10.
        std::sort(l.begin(), l.end(), [](const auto& a, const auto& b) { return a.second.compare(b.second, Qt::CaseInsensitive) < 0; });
        // Added after the sort to stay on top. Its blank key is saved as null by TextoOuNulo.
        l.prepend({QString(), QStringLiteral("(sem bandeira definida)")});
        return l;
    }();
    return b;
}

bool TipoUsaTef(const QString& tipo) {
    const QString t = tipo.trimmed().toUpper();
    return !t.isEmpty() && QStringLiteral("CERPOAI").contains(t);
}

// Gives the number of financing choices for a type and provider. C with provider 1 gives 4, E
// gives 2, and A, R, P or O give 1.
int FinanciamentosDoTipo(const QString& tipo, int provedor) {
    const QString t = tipo.trimmed().toUpper();
    if (provedor == 0 || !TipoUsaTef(t) || t == QLatin1String("I")) return 0;
    if (t == QLatin1String("C")) return 4;
    if (t == QLatin1String("E")) return 2;
    return 1;
}
