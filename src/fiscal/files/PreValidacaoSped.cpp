/*
 * Looks through the staged data of one SPED run for what the PVA would refuse or what deserves a
 * second look, and returns the findings as a list. Validar empties FResult and sends each check
 * through ExecutarChecagem, which turns a database failure into a finding so that the remaining
 * checks still run. Most checks only describe their query in a TListagem and leave counting,
 * fetching and reporting to Listar; the others need grouping, a second count or a single row, and
 * query directly. The queries only read, and take the run from FCodSped or the company from
 * FEmpresa.
 */
#include "fiscal/files/PreValidacaoSped.h"

#include "fiscal/files/SpedConfig.h"
#include "platform/db/Consulta.h"
#include "platform/db/ErroBanco.h"

#include <QDate>

namespace {
// Caps the lines a finding prints, not the number it reports: the title still carries the full
// count.
constexpr int kLimite = 50;

// The items of the run, with the register's description (else the item's)
// and the product code as item code.
const QString kItens = QStringLiteral(
    " FROM SPED_C170 I JOIN SPED_C100 C ON C.CODIGO = I.FK_C100 LEFT JOIN PRODUTO P ON P.CODIGO = I.FK_PRODUTO "
    "WHERE C.FK_SPED = :S ");
// Begins with AND because it is appended to kItens, which already ends inside a WHERE. COALESCE
// lets a document with a null COD_SIT count as live; NULL NOT IN (...) is unknown, so without it
// those items would vanish from the checks that append this.
const QString kVivos = QStringLiteral(" AND COALESCE(C.COD_SIT, '') NOT IN ('02', '03', '04', '05') ");
// The line functions read these columns by position: 0 number, 1 series, 2 model, 3 product code,
// 4 description, 5 CFOP. Columns a check adds therefore start at 6. Inserting or reordering one
// here shifts what those functions print.
const QString kCamposItem = QStringLiteral(
    "C.NUM_DOC, TRIM(COALESCE(C.SER, '')), TRIM(COALESCE(C.COD_MOD, '')), I.FK_PRODUTO, "
    "TRIM(COALESCE(P.DESCRICAO, I.DESCRICAO, '')), TRIM(COALESCE(I.CFOP, ''))");
// Shared by the PIS and COFINS checks. It holds codes for both directions, so it only tells
// whether a code exists; whether it suits an entry is left to ChecarCstEntrada.
const QString kCstValidos = QStringLiteral(
    "('01', '02', '03', '04', '05', '06', '07', '08', '09', '49', '50', '51', '52', '53', '54', '55', '56', '60', '61', "
    "'62', '63', '64', '65', '66', '70', '71', '72', '73', '74', '75', '98', '99')");
// A Simples company's items carry their CSOSN, staged as it is.
const QString kCsosn = QStringLiteral("('101', '102', '103', '201', '202', '203', '300', '400', '500', '900')");
// A subset of kCstValidos: an entry item with code 01 passes ChecarCstPisCofins and is caught by
// ChecarCstEntrada instead.
const QString kCstSaida = QStringLiteral("('01', '02', '03', '04', '05', '06', '07', '08', '09')");

// Trimming keeps column padding out of the length tests, comparisons and report lines built from
// this text.
QString T(const TConsulta& q, int i) { return q.Campo(i).ComoTexto().trimmed(); }
QString Aspas(const QString& s) { return QLatin1Char('"') + s + QLatin1Char('"'); }
}

QString TSpedPreValidator::SeveridadeStr(TInconsistenciaSeveridade sev)
{
    switch (sev) {
    case TInconsistenciaSeveridade::isCritica: return QStringLiteral("CRITICO");
    case TInconsistenciaSeveridade::isAviso: return QStringLiteral("AVISO");
    case TInconsistenciaSeveridade::isInfo: return QStringLiteral("INFO");
    }
    return QStringLiteral("?");
}

QString TSpedPreValidator::SeveridadeStr(int sev)
{
    // The range is tested before the cast, so -1 or 3 gives "?" instead of an enum value with no
    // name. A new severity needs both this bound and the switch above extended.
    return sev >= 0 && sev <= 2 ? SeveridadeStr(static_cast<TInconsistenciaSeveridade>(sev)) : QStringLiteral("?");
}

// Formats an amount the Brazilian way, with two decimals, dots between thousands and a decimal
// comma: 1234567.5 becomes "1.234.567,50".
QString TSpedPreValidator::FormatarValor(const Decimal& valor)
{
    QString t = valor.Arredondado(2).ComEscala(2).ParaTexto();
    // The sign is taken off before grouping and put back at the end. Left in, it would count as a
    // digit, and "-123" would come out as "-.123".
    const bool negativo = t.startsWith(QLatin1Char('-'));
    if (negativo)
        t.remove(0, 1);
    const int ponto = t.indexOf(QLatin1Char('.'));
    QString inteiro = ponto < 0 ? t : t.left(ponto);
    const QString decimais = ponto < 0 ? QStringLiteral("00") : t.mid(ponto + 1);
    // Works from the right so that each dot leaves the positions still to be visited unchanged.
    // For "1234567" it inserts at 4 and then at 1; "123" starts at 0 and gets no dot.
    for (int i = inteiro.size() - 3; i > 0; i -= 3)
        inteiro.insert(i, QLatin1Char('.'));
    return (negativo ? QStringLiteral("-") : QString()) + inteiro + QLatin1Char(',') + decimais;
}

// Runs the checks one after the other and returns a reference to FResult, not a copy. A later call
// empties that same list, so a caller who needs the findings beyond that must copy them.
const QList<TInconsistencia>& TSpedPreValidator::Validar()
{
    FResult.clear();
    // The name given here appears in the finding if the check cannot run. The checks do not depend
    // on each other's results; their order only sets the order of the findings.
    ExecutarChecagem(QStringLiteral("Contador"), [this] { ChecarContador(); });
    ExecutarChecagem(QStringLiteral("Unidades dos produtos"), [this] { ChecarUnidades(); });
    ExecutarChecagem(QStringLiteral("Codigo de barras"), [this] { ChecarCodigoBarras(); });
    ExecutarChecagem(QStringLiteral("Chave NFe vs NUM_DOC"), [this] { ChecarChaveNumero(); });
    ExecutarChecagem(QStringLiteral("Itens com valor negativo"), [this] { ChecarItensNegativos(); });
    ExecutarChecagem(QStringLiteral("VL_MERC vs soma itens"), [this] { ChecarValorMercadoria(); });
    ExecutarChecagem(QStringLiteral("CST_IPI em saida"), [this] { ChecarCstIpiSaida(); });
    ExecutarChecagem(QStringLiteral("CST_ICMS invalido"), [this] { ChecarCstIcms(); });
    ExecutarChecagem(QStringLiteral("Serie vs chave NFe"), [this] { ChecarSerieChave(); });
    ExecutarChecagem(QStringLiteral("COD_MUN participantes"), [this] { ChecarCodMunParticipantes(); });
    ExecutarChecagem(QStringLiteral("CFOP vazio em itens"), [this] { ChecarCfopItens(); });
    // PIS and COFINS share one method; the column and the explanatory text are what differ between
    // the two calls.
    ExecutarChecagem(QStringLiteral("CST_PIS invalido"), [this] {
        ChecarCstPisCofins(QStringLiteral("CST_PIS"),
                           QStringLiteral("CST_PIS deve ser um codigo da Tabela 4.3.3 oficial: 01-09 (saidas), 49 (monofasico), 50-66 "
                                          "(entrada com credito), 70-75 (entrada sem credito), 98 ou 99. Outros valores sao REJEITADOS "
                                          "pelo PVA. Para corrigir: CADASTROS > PRODUTOS, abrir cada produto e ajustar a CST_PIS."));
    });
    ExecutarChecagem(QStringLiteral("CST_COFINS invalido"), [this] {
        ChecarCstPisCofins(QStringLiteral("CST_COFINS"),
                           QStringLiteral("CST_COFINS deve ser um codigo da Tabela 4.3.4 oficial. Mesma estrutura do CST_PIS: 01-09, "
                                          "49, 50-66, 70-75, 98, 99. Outros valores REJEITADOS pelo PVA. Para corrigir: CADASTROS > "
                                          "PRODUTOS, abrir cada produto e ajustar a CST_COFINS."));
    });
    ExecutarChecagem(QStringLiteral("CST PIS/COFINS em entrada"), [this] { ChecarCstEntrada(); });
    ExecutarChecagem(QStringLiteral("SPED_CONFIG completo"), [this] { ChecarSpedConfig(); });
    ExecutarChecagem(QStringLiteral("Obrigatoriedade EFD Simples"), [this] { ChecarObrigatoriedadeSimples(); });
    ExecutarChecagem(QStringLiteral("CFOP vs IND_OPER"), [this] { ChecarCfopOperacao(); });
    return FResult;
}

void TSpedPreValidator::Adicionar(TInconsistenciaSeveridade sev, const QString& categoria, const QString& titulo,
                                  const QString& descricao, const QString& detalhes)
{
    // Filled by position, so the order here must match the members of TInconsistencia. Appending
    // keeps the findings in the order of the checks.
    FResult.append({sev, categoria, titulo, descricao, detalhes});
}

// Only the database's own failures (a column this version lacks, a text that
// is no number) are the check's; anything else is a fault of the program.
void TSpedPreValidator::ExecutarChecagem(const QString& nome, const std::function<void()>& checagem)
{
    // The checks add their finding as their last step, after their queries have run. One that
    // fails midway has thus added nothing, and its failure entry stands alone in the list.
    try {
        checagem();
    } catch (const EBancoDeDados& e) {
        RegistrarFalhaChecagem(nome, e.Mensagem());
    }
}

void TSpedPreValidator::RegistrarFalhaChecagem(const QString& nome, const QString& erro)
{
    // Reported as information only, because a check that could not run says nothing about the
    // data. The driver's message is joined with + and not passed through arg(), so a percent sign
    // in it is never taken for a marker.
    Adicionar(TInconsistenciaSeveridade::isInfo, QStringLiteral("CHECAGEM"),
              QStringLiteral("Checagem \"%1\" nao pode rodar nesta base").arg(nome),
              QStringLiteral("A checagem foi pulada porque a query falhou (provavelmente nome de coluna ou tabela diferente nesta "
                             "versao do banco). ISTO NAO IMPEDE A GERACAO DO SPED. Outras checagens continuaram normalmente."),
              QStringLiteral("Erro tecnico: ") + erro);
}

// Returns the first column of the first row, normally a COUNT(*), or 0 when the query yields no
// row.
qint64 TSpedPreValidator::Contar(const QString& sql)
{
    TConsulta q(FConexao, sql);
    // The run is bound only when the text contains :S, so the same method also serves a count that
    // does not depend on the run.
    if (sql.contains(QLatin1String(":S")))
        q.Param(QStringLiteral("S")).ComoInteiro(FCodSped);
    q.Abrir();
    return q.Vazia() ? 0 : q.Campo(0).ComoInt64();
}

// Turns a TListagem into at most one finding. Origem holds everything from FROM through WHERE and
// is used twice, for the count and for the rows, so both see the same conditions. It must contain
// :S, since the row query binds it unconditionally, and must not contain the ORDER BY, which
// belongs in Ordem.
void TSpedPreValidator::Listar(const TListagem& l)
{
    // Counting first gives the title its true total and spares the second query when there is
    // nothing to report.
    const qint64 total = Contar(QStringLiteral("SELECT COUNT(*)") + l.Origem);
    if (total == 0)
        return;
    // arg() applies only to the short SELECT literal, before the other parts are joined, so a
    // percent sign in the conditions stays as it is.
    TConsulta q(FConexao, QStringLiteral("SELECT FIRST %1 ").arg(kLimite) + l.Campos + l.Origem + l.Ordem);
    q.Param(QStringLiteral("S")).ComoInteiro(FCodSped);
    q.Abrir();
    QString detalhes;
    for (; !q.Eof(); q.Proximo())
        detalhes += l.Linha(q) + QLatin1Char('\n');
    // With 73 hits the list shows 50 lines and then "... e mais 23" followed by the noun of the
    // check.
    if (total > kLimite)
        detalhes += QStringLiteral("  ... e mais %1 ").arg(total - kLimite) + l.Substantivo + QLatin1Char('\n');
    // Titulo must still hold its %1 when it arrives here, as this is where the total goes in.
    Adicionar(l.Severidade, l.Categoria, l.Titulo.arg(total), l.Descricao, detalhes);
}

// Checks the accountant linked to the run. The inner join returns no row when the run has no
// accountant or the link points to none, and then nothing is reported.
void TSpedPreValidator::ChecarContador()
{
    TConsulta q(FConexao, QStringLiteral("SELECT C.CODIGO, C.NOME, C.CPF FROM SPED S JOIN CONTADOR C ON C.CODIGO = S.FK_CONTADOR "
                                         "WHERE S.CODIGO = :S"));
    q.Param(QStringLiteral("S")).ComoInteiro(FCodSped);
    q.Abrir();
    if (q.Vazia())
        return;
    const int codigo = q.Campo(0).ComoInteiro();
    const QString nome = T(q, 1);
    QString cpf = T(q, 2);
    // Punctuation goes before the length is measured: "123.456.789-0" becomes "1234567890", which
    // has 10 characters and is reported, with the stripped form shown in the detail.
    cpf.remove(QLatin1Char('.')).remove(QLatin1Char('-')).remove(QLatin1Char('/'));
    if (cpf.isEmpty()) {
        Adicionar(TInconsistenciaSeveridade::isCritica, QStringLiteral("CADASTRO"),
                  QStringLiteral("Contador \"%1\" sem CPF cadastrado").arg(nome),
                  QStringLiteral("O registro 0100 do SPED exige o CPF do contabilista responsavel (pessoa fisica que assina). Sem ele, "
                                 "o PVA REJEITA o SPED. Para corrigir: CADASTROS > CONTADOR, abrir ")
                      + Aspas(nome) + QStringLiteral(" e preencher o campo CPF (11 digitos)."),
                  QStringLiteral("  Contador #%1 \"%2\" - CPF nao cadastrado\n").arg(codigo).arg(nome));
    } else if (cpf.size() != 11) {
        Adicionar(TInconsistenciaSeveridade::isCritica, QStringLiteral("CADASTRO"),
                  QStringLiteral("Contador \"%1\" com CPF invalido").arg(nome),
                  QStringLiteral("O CPF deve ter exatamente 11 digitos. Para corrigir: CADASTROS > CONTADOR, abrir ") + Aspas(nome)
                      + QStringLiteral(" e ajustar."),
                  QStringLiteral("  Contador #%1 \"%2\" - CPF \"%3\" tem %4 digitos (esperado 11)\n")
                      .arg(codigo).arg(nome, cpf).arg(cpf.size()));
    }
}

// Groups the run's products by a unit that is not in UNIDADE and prints one line per unit, with up
// to three products as examples. Products with a blank unit are left out by the query. Listar does
// not fit here because it prints one line per row.
void TSpedPreValidator::ChecarUnidades()
{
    TConsulta q(FConexao, QStringLiteral(
        "SELECT TRIM(P.UNIDADE), P.CODIGO, TRIM(COALESCE(P.DESCRICAO, '')) FROM PRODUTO P "
        "WHERE P.CODIGO IN (SELECT FK_PRODUTO FROM SPED_PRODUTOS WHERE FK_SPED = :S) AND TRIM(COALESCE(P.UNIDADE, '')) <> '' "
        "AND NOT EXISTS (SELECT 1 FROM UNIDADE U WHERE U.CODIGO = P.UNIDADE) ORDER BY 1, 2"));
    q.Param(QStringLiteral("S")).ComoInteiro(FCodSped);
    q.Abrir();
    // State of the group being read: unidade, daUnidade and exemplos belong to the current unit,
    // while detalhes and produtos run across all of them.
    QString detalhes, unidade;
    QStringList exemplos;
    int daUnidade = 0, produtos = 0;
    // Writes the line of the current unit. It does nothing while no product has been counted,
    // which covers the call before the first group and an empty result. Five products give three
    // examples and then ", ...".
    auto fecharUnidade = [&] {
        if (daUnidade == 0)
            return;
        detalhes += QStringLiteral("  Unidade \"%1\": %2 produto(s) - ex.: %3\n")
                        .arg(unidade).arg(daUnidade).arg(exemplos.join(QStringLiteral(", ")) + (daUnidade > 3 ? QStringLiteral(", ...") : QString()));
    };
    for (; !q.Eof(); q.Proximo()) {
        // Relies on ORDER BY 1, 2: rows of one unit must be adjacent, or the unit would get
        // several lines. The previous group is written before its state is overwritten.
        if (T(q, 0) != unidade || daUnidade == 0) {
            fecharUnidade();
            unidade = T(q, 0);
            daUnidade = 0;
            exemplos.clear();
        }
        // Counts the product whether or not it is shown; only the first three become examples.
        if (++daUnidade <= 3)
            exemplos << q.Campo(1).ComoTexto() + QLatin1Char(' ') + T(q, 2);
        ++produtos;
    }
    // A group is closed when the next unit appears, so the last one has to be closed here.
    fecharUnidade();
    if (produtos == 0)
        return;
    Adicionar(TInconsistenciaSeveridade::isInfo, QStringLiteral("PRODUTO"),
              QStringLiteral("%1 produtos usam unidade fora do cadastro padrao").arg(produtos),
              QStringLiteral("Estes produtos tem unidade livre (digitada direto, ex.: \"UNI\") que nao existe na tabela UNIDADE. O "
                             "sistema gera o registro 0190 dinamicamente, entao o SPED valida normalmente. Padronizar e opcional, "
                             "ajuda em outras integracoes (NFe, EFD-Reinf, etc)."),
              detalhes);
}

void TSpedPreValidator::ChecarCodigoBarras()
{
    // Limited to products staged for the run in SPED_PRODUTOS. UPPER and TRIM make " sem gtin "
    // match as well, and a null barcode matches nothing, so it is not reported.
    Listar({TInconsistenciaSeveridade::isInfo, QStringLiteral("PRODUTO"),
            QStringLiteral("P.CODIGO, TRIM(COALESCE(P.DESCRICAO, '')), TRIM(P.CODBARRA)"),
            QStringLiteral(" FROM PRODUTO P WHERE P.CODIGO IN (SELECT FK_PRODUTO FROM SPED_PRODUTOS WHERE FK_SPED = :S) "
                           "AND UPPER(TRIM(P.CODBARRA)) IN ('SEM GTIN', 'SEMGTIN', 'SEM', 'S/GTIN')"),
            QStringLiteral(" ORDER BY P.CODIGO"),
            QStringLiteral("%1 produto(s) com codigo de barras invalido (\"SEM GTIN\")"),
            QStringLiteral("O leiaute SPED rejeita literais como \"SEM GTIN\" no campo de codigo de barras - o campo deve ficar VAZIO "
                           "quando o produto nao tem codigo. O sistema converte para vazio na geracao automaticamente, mas vale "
                           "padronizar o cadastro: CADASTROS > PRODUTOS, abrir cada um e apagar o conteudo do campo \"Codigo de "
                           "Barras\"."),
            QStringLiteral("produto(s)"),
            [](const TConsulta& q) {
                // The arg() overload with several strings replaces all markers in one pass.
                // Chained calls would search the text already inserted, and a description such as
                // "SUCO 100%2L" could swallow a later value.
                return QStringLiteral("  Produto %1 - \"%2\" (codbarra: \"%3\")").arg(q.Campo(0).ComoTexto(), T(q, 1), T(q, 2));
            }});
}

// Compares NUM_DOC with the nine digits at positions 26 to 34 of the NF-e key. Both sides are
// numbers, so "000001234" in the key equals 1234. Only keys of exactly 44 characters are compared;
// a missing key is not reported. If those nine characters are no number, the CAST fails and the
// whole check ends as a failure entry.
void TSpedPreValidator::ChecarChaveNumero()
{
    Listar({TInconsistenciaSeveridade::isCritica, QStringLiteral("DOCUMENTO"),
            QStringLiteral("C.NUM_DOC, TRIM(COALESCE(C.SER, '')), SUBSTRING(TRIM(C.CHV_NFE) FROM 26 FOR 9)"),
            QStringLiteral(" FROM SPED_C100 C WHERE C.FK_SPED = :S AND CHAR_LENGTH(TRIM(C.CHV_NFE)) = 44 "
                           "AND CAST(SUBSTRING(TRIM(C.CHV_NFE) FROM 26 FOR 9) AS BIGINT) <> C.NUM_DOC"),
            QStringLiteral(" ORDER BY C.NUM_DOC"),
            QStringLiteral("%1 nota(s) com numero diferente da chave NFe"),
            QStringLiteral("A chave NFe (44 digitos) embute o numero do documento. Quando nao bate, o PVA REJEITA o SPED. Causa comum: "
                           "chave colada de outra nota por engano na importacao. Verifique cada nota listada e corrija o numero do "
                           "documento OU substitua a chave NFe pela correta. Sem corrigir, o SPED nao passa no PVA."),
            QStringLiteral("nota(s)"),
            [](const TConsulta& q) {
                return QStringLiteral("  NF #%1 serie %2 - numero na chave: %3").arg(q.Campo(0).ComoTexto(), T(q, 1), T(q, 2));
            }});
}

// Does by hand what Listar does, because the title needs two totals: the negative items and the
// distinct documents they sit in. Three such items in two documents read "3 itens ... em 2
// nota(s)".
void TSpedPreValidator::ChecarItensNegativos()
{
    // Used by both queries below, so the totals and the listed rows follow the same conditions. A
    // null amount compares as unknown and does not count as negative.
    const QString origem = kItens + QStringLiteral(" AND COALESCE(C.COD_SIT, '') NOT IN ('02', '03', '04') AND "
                                                   "(I.VL_OPR < 0 OR I.VL_BC_ICMS < 0 OR I.VL_ICMS < 0)");
    TConsulta n(FConexao, QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT C.CODIGO)") + origem);
    n.Param(QStringLiteral("S")).ComoInteiro(FCodSped);
    n.Abrir();
    const qint64 itens = n.Campo(0).ComoInt64();
    if (itens == 0)
        return;
    const qint64 notas = n.Campo(1).ComoInt64();
    // The two amounts follow kCamposItem and land at positions 6 and 7. Ascending VL_OPR puts
    // larger negative amounts ahead of smaller ones, which matters when the list is cut at
    // kLimite; I.CODIGO settles ties.
    TConsulta q(FConexao, QStringLiteral("SELECT FIRST %1 ").arg(kLimite) + kCamposItem + QStringLiteral(", I.VL_OPR, I.VL_ICMS")
                              + origem + QStringLiteral(" ORDER BY I.VL_OPR, I.CODIGO"));
    q.Param(QStringLiteral("S")).ComoInteiro(FCodSped);
    q.Abrir();
    QString detalhes;
    for (; !q.Eof(); q.Proximo())
        detalhes += QStringLiteral("  NF #%1 ser %2, item %3 \"%4\" - VL_OPR: %5, ICMS: %6\n")
                        .arg(q.Campo(0).ComoTexto(), T(q, 1), q.Campo(3).ComoTexto(), T(q, 4),
                             FormatarValor(q.Campo(6).ComoDecimal()), FormatarValor(q.Campo(7).ComoDecimal()));
    if (itens > kLimite)
        detalhes += QStringLiteral("  ... e mais %1 item(ns)\n").arg(itens - kLimite);
    Adicionar(TInconsistenciaSeveridade::isAviso, QStringLiteral("ITEM"),
              QStringLiteral("%1 itens com valor negativo em %2 nota(s)").arg(itens).arg(notas),
              QStringLiteral("Estes itens tem VL_OPR, VL_BC_ICMS ou VL_ICMS NEGATIVO no banco, o que e rejeitado pelo SPED no agregado "
                             "C190. Causas comuns: devolucao mal cadastrada como saida, desconto maior que o total do item, ou erro do "
                             "PDV. O sistema zera estes valores no agregado pra passar no PVA, MAS o ideal e corrigir as notas no "
                             "banco."),
              detalhes);
}

// Looks at entry documents (IND_OPER '0') whose goods value plus discount falls short of the sum
// of their items. With VL_MERC 900, VL_DESC 50 and items of 1000, 950 is below 1000 and the line
// ends in "falta 50,00". Adding the discount back keeps a document from being reported merely
// because VL_MERC is net of it. Null amounts count as zero, but a document without items has a
// null sum and is not listed.
void TSpedPreValidator::ChecarValorMercadoria()
{
    // The inner SELECT exists so that the sum gets a name, X.SOMA, which the outer WHERE, the
    // count and the line can all use.
    Listar({TInconsistenciaSeveridade::isAviso, QStringLiteral("DOCUMENTO"),
            QStringLiteral("X.NUM_DOC, X.SER, X.MERC, X.DESCONTO, X.SOMA"),
            QStringLiteral(" FROM (SELECT C.NUM_DOC, TRIM(COALESCE(C.SER, '')) AS SER, COALESCE(C.VL_MERC, 0) AS MERC, "
                           "COALESCE(C.VL_DESC, 0) AS DESCONTO, (SELECT SUM(I.VL_ITEM) FROM SPED_C170 I WHERE I.FK_C100 = C.CODIGO) "
                           "AS SOMA FROM SPED_C100 C WHERE C.FK_SPED = :S AND C.IND_OPER = '0') X WHERE X.MERC + X.DESCONTO < X.SOMA"),
            QStringLiteral(" ORDER BY X.NUM_DOC"),
            QStringLiteral("%1 nota(s) com valor da mercadoria menor que soma dos itens"),
            QStringLiteral("O VL_MERC do C100 (total da nota) deve ser >= soma dos VL_ITEM dos itens. O sistema corrige usando o maior "
                           "dos dois na geracao, mas a divergencia indica que a importacao da nota veio com totais inconsistentes."),
            QStringLiteral("nota(s)"),
            [](const TConsulta& q) {
                const Decimal merc = q.Campo(2).ComoDecimal(), desc = q.Campo(3).ComoDecimal(), soma = q.Campo(4).ComoDecimal();
                return QStringLiteral("  NF #%1 ser %2 - VL_MERC: %3, VL_DESC: %4, soma itens: %5 (falta %6)")
                    .arg(q.Campo(0).ComoTexto(), T(q, 1), FormatarValor(merc), FormatarValor(desc), FormatarValor(soma),
                         FormatarValor(soma - merc - desc));
            }});
}

// Applies only when both the document and the CFOP say exit; where they disagree,
// ChecarCfopOperacao reports the item. NULLIF turns a blank CST_IPI into NULL, which cannot upset
// the CAST and never compares below 50, so blank codes pass without a finding.
void TSpedPreValidator::ChecarCstIpiSaida()
{
    Listar({TInconsistenciaSeveridade::isAviso, QStringLiteral("ITEM"), kCamposItem + QStringLiteral(", TRIM(I.CST_IPI)"),
            kItens + QStringLiteral(" AND C.IND_OPER = '1' AND SUBSTRING(TRIM(I.CFOP) FROM 1 FOR 1) IN ('5', '6', '7') AND "
                                    "CAST(NULLIF(TRIM(COALESCE(I.CST_IPI, '')), '') AS INTEGER) < 50"),
            QStringLiteral(" ORDER BY C.NUM_DOC, I.CODIGO"),
            QStringLiteral("%1 item(ns) com CST_IPI invalido em nota de saida"),
            QStringLiteral("Para CFOP de saida (5xxx, 6xxx, 7xxx), o CST_IPI deve ser >= 50 (ex.: 50 = tributada, 51 = aliquota zero, "
                           "52 = isenta, 99 = outras saidas). CST < 50 e codigo de ENTRADA e o PVA rejeita. Verifique o cadastro fiscal "
                           "dos produtos listados."),
            QStringLiteral("item(ns)"),
            [](const TConsulta& q) {
                return QStringLiteral("  NF #%1 ser %2, item %3 \"%4\" - CFOP: %5, CST_IPI: %6 (deveria ser >= 50)")
                    .arg(q.Campo(0).ComoTexto(), T(q, 1), q.Campo(3).ComoTexto(), T(q, 4), T(q, 5), T(q, 6));
            }});
}

// Reports filled codes that are not two or three characters long or whose last two digits are not
// in the list; blank ones pass. LPAD brings both lengths to three, so "60" becomes "060" and both
// give "60". "001" gives "01" and is reported. "102" gives "02" but is let through by kCsosn,
// which is why that list is tested against the whole code.
void TSpedPreValidator::ChecarCstIcms()
{
    Listar({TInconsistenciaSeveridade::isCritica, QStringLiteral("ITEM"), kCamposItem + QStringLiteral(", TRIM(I.CST_ICMS)"),
            kItens + kVivos
                + QStringLiteral(" AND TRIM(COALESCE(I.CST_ICMS, '')) <> '' AND (CHAR_LENGTH(TRIM(I.CST_ICMS)) NOT IN (2, 3) OR "
                                 "RIGHT(LPAD(TRIM(I.CST_ICMS), 3, '0'), 2) NOT IN ('00', '10', '20', '30', '40', '41', '50', '51', "
                                 "'60', '70', '90')) AND TRIM(I.CST_ICMS) NOT IN ") + kCsosn,
            QStringLiteral(" ORDER BY C.NUM_DOC, I.CODIGO"),
            QStringLiteral("%1 item(ns) com CST_ICMS invalido"),
            QStringLiteral("O CST_ICMS deve ser um codigo da Tabela B do SPED: 3 digitos onde o 1o e a origem (0-8) e os 2 ultimos sao "
                           "da CST: 00, 10, 20, 30, 40, 41, 50, 51, 60, 70 ou 90. Exemplos validos: 000, 010, 060, 102, 290. Codigos "
                           "como \"001\" sao invalidos e o PVA REJEITA o SPED. Causa comum: produto cadastrado com CSOSN (Simples) num "
                           "cliente que e Lucro Presumido/Real, ou erro de digitacao. Para corrigir: CADASTROS > PRODUTOS, abrir cada "
                           "produto listado e ajustar a CST no cadastro fiscal."),
            QStringLiteral("item(ns)"),
            [](const TConsulta& q) {
                return QStringLiteral("  NF #%1 ser %2, item %3 \"%4\" - CFOP: %5, CST_ICMS: \"%6\" (invalido)")
                    .arg(q.Campo(0).ComoTexto(), T(q, 1), q.Campo(3).ComoTexto(), T(q, 4), T(q, 5), T(q, 6));
            }});
}

// Compares SER with positions 23 to 25 of the key as integers, so "1" matches "001" while "10"
// does not match "101". A blank SER counts as 0 and matches "000". As in ChecarChaveNumero, only
// 44-character keys take part, and a series that is no number ends the check as a failure entry.
void TSpedPreValidator::ChecarSerieChave()
{
    Listar({TInconsistenciaSeveridade::isCritica, QStringLiteral("DOCUMENTO"),
            QStringLiteral("C.NUM_DOC, TRIM(COALESCE(C.SER, '')), TRIM(COALESCE(C.COD_MOD, '')), TRIM(COALESCE(C.COD_SIT, '')), "
                           "SUBSTRING(TRIM(C.CHV_NFE) FROM 23 FOR 3)"),
            QStringLiteral(" FROM SPED_C100 C WHERE C.FK_SPED = :S AND CHAR_LENGTH(TRIM(C.CHV_NFE)) = 44 AND "
                           "CAST(SUBSTRING(TRIM(C.CHV_NFE) FROM 23 FOR 3) AS INTEGER) <> "
                           "CAST(COALESCE(NULLIF(TRIM(C.SER), ''), '0') AS INTEGER)"),
            QString(),
            QStringLiteral("%1 nota(s) com SER diferente da serie na chave NFe"),
            QStringLiteral("A chave NFe (44 digitos) embute a SERIE nas posicoes 23-25 (3 digitos). Quando o campo SER no cadastro nao "
                           "bate com isso, o PVA REJEITA. Causa comum: alguem digitou a serie truncada (ex.: \"10\" no lugar de "
                           "\"101\") ou colou chave de outra nota. Para corrigir: ir ate a nota e ajustar a serie OU substituir a chave "
                           "NFe pela correta. Sem corrigir, o SPED nao passa no PVA."),
            QStringLiteral("nota(s)"),
            [](const TConsulta& q) {
                return QStringLiteral("  NF #%1 ser \"%2\" mod %3 cod_sit %4 - serie na chave: \"%5\"")
                    .arg(q.Campo(0).ComoTexto(), T(q, 1), T(q, 2), T(q, 3), T(q, 4));
            }});
}

// Tests the length and the two-digit state prefix, not whether the municipality itself exists. A
// null COD_MUN becomes an empty text of length 0 and is therefore reported. The column is cast to
// text so that the tests work on its digits.
void TSpedPreValidator::ChecarCodMunParticipantes()
{
    Listar({TInconsistenciaSeveridade::isCritica, QStringLiteral("CADASTRO"),
            QStringLiteral("P.COD_PART, TRIM(COALESCE(P.NOME, '')), COALESCE(CAST(P.COD_MUN AS VARCHAR(11)), '')"),
            QStringLiteral(" FROM SPED_PARTICIPANTES P WHERE P.FK_SPED = :S AND (CHAR_LENGTH(COALESCE(CAST(P.COD_MUN AS VARCHAR(11)), "
                           "'')) <> 7 OR SUBSTRING(CAST(P.COD_MUN AS VARCHAR(11)) FROM 1 FOR 2) NOT IN ('11', '12', '13', '14', '15', "
                           "'16', '17', '21', '22', '23', '24', '25', '26', '27', '28', '29', '31', '32', '33', '35', '41', '42', '43', "
                           "'50', '51', '52', '53'))"),
            QStringLiteral(" ORDER BY P.COD_PART"),
            QStringLiteral("%1 participante(s) com COD_MUN invalido"),
            QStringLiteral("O codigo IBGE do municipio (COD_MUN) deve ter 7 digitos com prefixo de UF valido (11-53). Codigos como "
                           "\"5328115\" tem prefixo \"53\" mas nao existem na tabela IBGE - PVA REJEITA. Para corrigir: CADASTROS > "
                           "FORNECEDORES/CLIENTES, abrir cada participante listado e ajustar a cidade. Se a cidade no cadastro estiver "
                           "correta, o COD_MUN e atualizado automaticamente ao salvar."),
            QStringLiteral("participante(s)"),
            [](const TConsulta& q) {
                return QStringLiteral("  Participante %1 \"%2\" - COD_MUN \"%3\"").arg(q.Campo(0).ComoTexto(), T(q, 1), T(q, 2));
            }});
}

// The length test uses COALESCE so that a null CFOP has length 0 and is reported. The first-digit
// test alone would be unknown for null and would let it pass.
void TSpedPreValidator::ChecarCfopItens()
{
    Listar({TInconsistenciaSeveridade::isCritica, QStringLiteral("ITEM"), kCamposItem,
            kItens + kVivos
                + QStringLiteral(" AND (CHAR_LENGTH(TRIM(COALESCE(I.CFOP, ''))) <> 4 OR SUBSTRING(TRIM(I.CFOP) FROM 1 FOR 1) NOT IN "
                                 "('1', '2', '3', '5', '6', '7'))"),
            QStringLiteral(" ORDER BY C.NUM_DOC, I.CODIGO"),
            QStringLiteral("%1 item(ns) com CFOP invalido ou vazio"),
            QStringLiteral("O CFOP e OBRIGATORIO em todo item, deve ter 4 digitos e comecar com 1, 2, 3 (entrada), 5, 6 ou 7 (saida). "
                           "Sem isso, o PVA REJEITA com \"Conteudo de Campo invalido\" no C170/C190. Causa comum: importacao "
                           "incompleta do XML da nota, item incluido manualmente sem preencher CFOP, ou cadastro do produto sem CFOP "
                           "padrao. Para corrigir: ir em cada nota listada e preencher CFOP nos itens, ou refazer importacao a partir "
                           "do XML original."),
            QStringLiteral("item(ns)"),
            [](const TConsulta& q) {
                // Shows a visible word for an empty CFOP, so the line does not end in a bare pair
                // of quotes.
                const QString cfop = T(q, 5).isEmpty() ? QStringLiteral("(vazio)") : T(q, 5);
                return QStringLiteral("  NF #%1 ser %2 mod %3, item %4 \"%5\" - CFOP: \"%6\"")
                    .arg(q.Campo(0).ComoTexto(), T(q, 1), T(q, 2), q.Campo(3).ComoTexto(), T(q, 4), cfop);
            }});
}

// Runs one test for either column. A blank code is not reported. The column name becomes part of
// the SQL text, not a parameter, so it must come from a fixed name in the code, as in Validar.
void TSpedPreValidator::ChecarCstPisCofins(const QString& coluna, const QString& descricao)
{
    Listar({TInconsistenciaSeveridade::isCritica, QStringLiteral("ITEM"), kCamposItem + QStringLiteral(", TRIM(I.%1)").arg(coluna),
            kItens + kVivos + QStringLiteral(" AND TRIM(COALESCE(I.%1, '')) <> '' AND TRIM(I.%1) NOT IN ").arg(coluna) + kCstValidos,
            QStringLiteral(" ORDER BY C.NUM_DOC, I.CODIGO"),
            QStringLiteral("%1 item(ns) com ") + coluna + QStringLiteral(" invalido"),
            descricao,
            QStringLiteral("item(ns)"),
            [coluna](const TConsulta& q) {
                return QStringLiteral("  NF #%1 ser %2 mod %3, item %4 \"%5\" - ").arg(q.Campo(0).ComoTexto(), T(q, 1), T(q, 2),
                                                                                     q.Campo(3).ComoTexto(), T(q, 4))
                       + coluna + QStringLiteral(": \"") + T(q, 6) + QLatin1Char('"');
            }});
}

// Decides by the first digit of the CFOP, not by the document's IND_OPER. One exit code in either
// PIS or COFINS is enough, so the line shows both values and one of them may be right. Both %1
// markers receive the same list from a single arg().
void TSpedPreValidator::ChecarCstEntrada()
{
    Listar({TInconsistenciaSeveridade::isCritica, QStringLiteral("ITEM"),
            kCamposItem + QStringLiteral(", TRIM(COALESCE(I.CST_PIS, '')), TRIM(COALESCE(I.CST_COFINS, ''))"),
            kItens + kVivos
                + QStringLiteral(" AND SUBSTRING(TRIM(I.CFOP) FROM 1 FOR 1) IN ('1', '2', '3') AND (TRIM(I.CST_PIS) IN %1 OR "
                                 "TRIM(I.CST_COFINS) IN %1)").arg(kCstSaida),
            QStringLiteral(" ORDER BY C.NUM_DOC, I.CODIGO"),
            QStringLiteral("%1 item(ns) com CST PIS/COFINS de saida em nota de entrada"),
            QStringLiteral("Para CFOP de ENTRADA (1, 2, 3), CST_PIS e CST_COFINS devem ser: 49 (monofasico), 50-66 (entrada com "
                           "credito), 70-75 (entrada sem credito), 98 ou 99. CST 01-09 sao codigos de SAIDA - PVA rejeita. Causa comum: "
                           "produto cadastrado com CST de saida e sistema usa o mesmo nas entradas. Para corrigir: ajustar o cadastro "
                           "fiscal dos produtos listados, ou acertar item-a-item na nota."),
            QStringLiteral("item(ns)"),
            [](const TConsulta& q) {
                return QStringLiteral("  NF #%1 ser %2, item %3 \"%4\" - CFOP %5 entrada com CST_PIS=%6 CST_COFINS=%7 (deveriam ser "
                                      ">= 49)")
                    .arg(q.Campo(0).ComoTexto(), T(q, 1), q.Campo(3).ComoTexto(), T(q, 4), T(q, 5), T(q, 6), T(q, 7));
            }});
}

// Reports either that the company has no row in SPED_CONFIG or, in a single finding, the settings
// that are blank or at odds with the data.
void TSpedPreValidator::ChecarSpedConfig()
{
    // SELECT * lets the query run on databases that lack some of these columns. Naming a missing
    // one would make the whole check fail.
    TConsulta q(FConexao, QStringLiteral("SELECT * FROM SPED_CONFIG WHERE FK_EMPRESA = :E"));
    q.Param(QStringLiteral("E")).ComoInteiro(FEmpresa);
    q.Abrir();
    if (q.Vazia()) {
        Adicionar(TInconsistenciaSeveridade::isCritica, QStringLiteral("CONFIGURACAO"),
                  QStringLiteral("Configuração do SPED NÃO cadastrada para esta empresa"),
                  QStringLiteral("Sem ela, o sistema usa padrões que podem não corresponder à realidade da empresa (regime, perfil, "
                                 "incidência tributária etc.). Para corrigir: Configurações > Central de Configurações > Tributação e "
                                 "SPED, preencher e gravar (F2)."),
                  QStringLiteral("  Empresa #%1 sem registro em SPED_CONFIG\n").arg(FEmpresa));
        return;
    }
    const QStringList colunas = q.NomesDosCampos();
    auto valor = [&](const QString& c) { return q.Campo(c).ComoTexto().trimmed(); };
    QStringList linhas;
    // Adds a line when the setting is blank. The column is looked up first because && then skips
    // the read of a field the table does not have; such a column is passed over in silence.
    auto campo = [&](const QString& nivel, const QString& coluna, const QString& rotulo) {
        if (colunas.contains(coluna, Qt::CaseInsensitive) && valor(coluna).isEmpty())
            linhas << QStringLiteral("  %1: %2 (campo \"%3\" vazio)").arg(nivel, rotulo, coluna);
    };
    const QString critico = QStringLiteral("CRITICO"), aviso = QStringLiteral("AVISO");
    campo(critico, QStringLiteral("IND_PERFIL"), QStringLiteral("Perfil de escrituracao (A/B/C)"));
    campo(critico, QStringLiteral("IND_ATIV"), QStringLiteral("Atividade da empresa"));
    campo(critico, QStringLiteral("COD_REGIME_TRIBUTARIO"), QStringLiteral("Regime Tributario"));
    // With regime "S" the three settings below are not asked for. If the column is absent the
    // company is treated as not Simples, and they are checked.
    const bool simples = colunas.contains(QStringLiteral("COD_REGIME_TRIBUTARIO"), Qt::CaseInsensitive)
                         && valor(QStringLiteral("COD_REGIME_TRIBUTARIO")) == QLatin1String("S");
    if (!simples) {
        campo(critico, QStringLiteral("COD_INC_TRIB"), QStringLiteral("Incidencia Tributaria PIS/COFINS"));
        campo(aviso, QStringLiteral("COD_TIPO_CONT"), QStringLiteral("Tipo de Contribuicao"));
        campo(aviso, QStringLiteral("IND_REG_CUM"), QStringLiteral("Regime Cumulativo (caixa/competencia)"));
    }
    campo(aviso, QStringLiteral("COD_REC_DEB_ICMS"), QStringLiteral("Codigo de Receita ICMS (saldo devedor)"));
    // The count runs only when the setting is "S" and looks at the current run, so the line
    // appears when card sales are switched on but SPED_1601 has no rows for it.
    if (colunas.contains(QStringLiteral("IND_CART"), Qt::CaseInsensitive) && valor(QStringLiteral("IND_CART")) == QLatin1String("S")
        && Contar(QStringLiteral("SELECT COUNT(*) FROM SPED_1601 WHERE FK_SPED = :S")) == 0)
        linhas << QStringLiteral("  AVISO: IND_CART='S' mas nao ha dados de cartao no periodo. Sistema vai gerar IND_CART='N' "
                                 "automaticamente. Padronize desmarcando \"Vendeu com cartão de crédito ou débito\" (Central de "
                                 "Configurações > Tributação e SPED > SPED Fiscal).");
    if (linhas.isEmpty())
        return;
    Adicionar(TInconsistenciaSeveridade::isCritica, QStringLiteral("CONFIGURACAO"),
              QStringLiteral("%1 alerta(s) na configuração do SPED").arg(linhas.size()),
              QStringLiteral("A configuração do SPED (Configurações > Central de Configurações > Tributação e SPED) tem campos vazios ou "
                             "inconsistentes. Campos CRITICO devem ser preenchidos antes da geração - sem eles o sistema usa padrões que "
                             "o PVA pode rejeitar. Campos AVISO são recomendados, mas têm padrão razoável."),
              linhas.join(QLatin1Char('\n')) + QLatin1Char('\n'));
}

// Gives a Simples company advice on whether its state asks for the EFD, from the state and the
// previous year's gross revenue. CRT 1 and 2 are taken as Simples; with another value, or no
// company row, the check ends without a finding.
void TSpedPreValidator::ChecarObrigatoriedadeSimples()
{
    TConsulta e(FConexao, QStringLiteral("SELECT * FROM EMPRESA WHERE CODIGO = :E"));
    e.Param(QStringLiteral("E")).ComoInteiro(FEmpresa);
    e.Abrir();
    if (e.Vazia())
        return;
    const QString crt = e.Campo(QStringLiteral("CRT")).ComoTexto().trimmed();
    if (crt != QLatin1String("1") && crt != QLatin1String("2"))
        return;
    const QString uf = e.Campo(QStringLiteral("UF")).ComoTexto().trimmed();
    Decimal receita(0, 2);
    QDate inicio;
    // Has its own catch because the start date only refines the advice. Left to ExecutarChecagem,
    // a failure here would drop the check; this way it goes on with revenue zero.
    try {
        TConsulta s(FConexao, QStringLiteral("SELECT DATA_INI FROM SPED WHERE CODIGO = :S"));
        s.Param(QStringLiteral("S")).ComoInteiro(FCodSped);
        s.Abrir();
        if (!s.Vazia())
            inicio = s.Campo(0).ComoData();
    } catch (const EBancoDeDados&) {
        inicio = QDate();
    }
    if (inicio.isValid()) {
        // Revenue is kept in one column per year, and the year before the run counts: a run
        // starting in 2025 reads RECEITA_BRUTA_2024. If the table has no such column, receita
        // stays zero.
        const QString coluna = QStringLiteral("RECEITA_BRUTA_%1").arg(inicio.year() - 1);
        if (e.NomesDosCampos().contains(coluna, Qt::CaseInsensitive))
            receita = e.Campo(coluna).ComoDecimal();
    }
    // An empty text means there is nothing to advise; otherwise the text becomes the description
    // of the finding.
    const QString aviso = TSpedConfig::AvisoObrigatoriedadeFiscalSimples(uf, receita);
    if (aviso.isEmpty())
        return;
    Adicionar(TInconsistenciaSeveridade::isInfo, QStringLiteral("REGIME"),
              QStringLiteral("Simples Nacional: confira se sua UF exige a EFD ICMS/IPI (SPED Fiscal)"), aviso,
              QStringLiteral("Empresa #%1 - UF %2 - CRT %3").arg(FEmpresa).arg(uf, crt));
}

// Reports items whose CFOP points the other way from their document: entry with 5, 6 or 7, or exit
// with 1, 2 or 3. A missing CFOP, or one starting with another digit, meets neither condition and
// is the concern of ChecarCfopItens.
void TSpedPreValidator::ChecarCfopOperacao()
{
    Listar({TInconsistenciaSeveridade::isAviso, QStringLiteral("ITEM"), kCamposItem + QStringLiteral(", C.IND_OPER"),
            kItens + QStringLiteral(" AND ((C.IND_OPER = '0' AND SUBSTRING(TRIM(I.CFOP) FROM 1 FOR 1) IN ('5', '6', '7')) OR "
                                    "(C.IND_OPER = '1' AND SUBSTRING(TRIM(I.CFOP) FROM 1 FOR 1) IN ('1', '2', '3')))"),
            QStringLiteral(" ORDER BY C.NUM_DOC, I.CODIGO"),
            QStringLiteral("%1 item(ns) com CFOP que nao bate com tipo da nota"),
            QStringLiteral("Notas de ENTRADA usam CFOP comecando em 1 (mesmo estado), 2 (outro estado) ou 3 (exterior). Notas de SAIDA "
                           "usam CFOP comecando em 5, 6 ou 7. A mistura indica erro de cadastro: pode ser devolucao lancada como saida "
                           "normal, ou direcao da nota invertida na importacao. Verifique caso a caso."),
            QStringLiteral("item(ns)"),
            [](const TConsulta& q) {
                // The query lets through only '0' and '1' for IND_OPER, so whatever is not '0'
                // here is an exit.
                const QString tipo = T(q, 6) == QLatin1String("0") ? QStringLiteral("ENTRADA") : QStringLiteral("SAIDA");
                return QStringLiteral("  NF #%1 ser %2 (%3), item %4 \"%5\" - CFOP: %6 (incompativel)")
                    .arg(q.Campo(0).ComoTexto(), T(q, 1), tipo, q.Campo(3).ComoTexto(), T(q, 4), T(q, 5));
            }});
}
