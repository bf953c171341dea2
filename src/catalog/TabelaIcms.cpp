/*
 * Keeps the interstate ICMS rate table behind four functions, with destination states as columns
 * and origins as rows. ColunaDaUF turns a state into its column name, and both the listing and the
 * write build their SQL text from what it returns. Reading hands back an open query, while writing
 * changes one cell in its own transaction and logs it once that has succeeded. The reference sheet
 * is fixed text and does not touch the database.
 */
#include "catalog/TabelaIcms.h"

#include "core/data/Buscas.h"
#include "core/data/Dados.h"
#include "core/log/Log.h"
#include "platform/base/Excecao.h"
#include "platform/db/Consulta.h"
#include "platform/db/Transacao.h"

// Trims and uppercases first, so " pi " becomes "PI" and then "P_I". The check against
// SiglasDasUFs matters beyond validation: the result is pasted into SQL as a column name, which
// cannot be a bound parameter, so nothing outside that list may come back.
QString ColunaDaUF(const QString& uf) {
    const QString u = uf.trimmed().toUpper();
    if (!SiglasDasUFs().contains(u)) return {};
    if (u == QLatin1String("PI")) return QStringLiteral("P_I");
    if (u == QLatin1String("TO")) return QStringLiteral("T_O");
    return u;
}

// The state at position n of SiglasDasUFs lands in field n + 1, after ORIGEM in field 0. The text
// is matched as a prefix: "S" brings SC, SE and SP, and a blank text brings every origin.
std::unique_ptr<TConsulta> ListarTabelaIcms(TDados& d, const QString& origem) {
    QStringList colunas{QStringLiteral("ORIGEM")};
    for (const QString& uf : SiglasDasUFs()) colunas << ColunaDaUF(uf);
    auto q = std::make_unique<TConsulta>(d.Conexao, QStringLiteral("select %1 from TABELA_ICMS where ORIGEM starting with :O "
                                                                   "order by 1")
                                                        .arg(colunas.join(QStringLiteral(", "))));
    q->Param(QStringLiteral("O")).ComoTexto(origem.trimmed().toUpper());
    q->Abrir();
    return q;
}

// The origin is compared exactly as given, without the trimming and uppercasing done by the
// listing, so pass the ORIGEM value as the table holds it.
void GravarAliquotaIcms(TDados& d, const QString& origem, const QString& ufDestino, const Decimal& aliquota) {
    const QString coluna = ColunaDaUF(ufDestino);
    // Stops before any SQL is built, since an empty column name would leave the update without a
    // target.
    if (coluna.isEmpty()) throw Excecao(QString::fromUtf8("UF de destino inválida: %1").arg(ufDestino));
    EmTransacaoPropria(d.Conexao, [&](TTransacao& tr) {
        TConsulta q(d.Conexao, QStringLiteral("update TABELA_ICMS set %1 = :V where ORIGEM = :O").arg(coluna), &tr);
        q.Param(QStringLiteral("V")).ComoDecimal(aliquota.Arredondado(2));
        q.Param(QStringLiteral("O")).ComoTexto(origem);
        q.Executar();
        // An update that matches no row is not an error to the database, so the count is what
        // reveals an unknown origin. Throwing inside the body also skips the log entry below.
        if (q.RegistrosAfetados() == 0)
            throw Excecao(QString::fromUtf8("A origem %1 não está na tabela de ICMS.").arg(origem));
    });
    // Logged after the transaction returns, so a refused or failed write leaves no record of a
    // change. The rate is rounded as it was when bound, so both show the same figure.
    LogInfo(QStringLiteral("Produtos"), QStringLiteral("aliquota de ICMS alterada"),
            QStringLiteral("%1 -> %2 | %3").arg(origem, ufDestino, aliquota.Arredondado(2).ParaTexto()));
}

// Plain text with line breaks, to be shown as it is. Some headings carry accents, hence the UTF-8
// conversion of the whole literal.
QString TextoInformacoesIcms() {
    return QString::fromUtf8(
        "TABELA A - ORIGEM DA MERCADORIA\n\n"
        "0 - Nacional, exceto as indicadas nos codigos 3, 4, 5 e 8\n"
        "1 - Estrangeira - Importacao direta, exceto a indicada no codigo 6\n"
        "2 - Estrangeira - Adquirida no mercado interno, exceto a indicada no codigo 7\n"
        "3 - Nacional, com Conteudo de Importacao superior a 40% e inferior ou igual a 70%\n"
        "4 - Nacional, produzida conforme os processos produtivos basicos\n"
        "5 - Nacional, com Conteudo de Importacao inferior ou igual a 40%\n"
        "6 - Estrangeira - Importacao direta, sem similar nacional, constante em lista da CAMEX\n"
        "7 - Estrangeira - Adquirida no mercado interno, sem similar nacional, constante em lista da CAMEX\n"
        "8 - Nacional, com Conteudo de Importacao superior a 70%\n\n"
        "TABELA B - CST ICMS (REGIME NORMAL)\n\n"
        "00 - Tributada integralmente\n"
        "10 - Tributada e com cobranca do ICMS por substituicao tributaria\n"
        "20 - Com reducao de base de calculo\n"
        "30 - Isenta ou nao tributada e com cobranca do ICMS por substituicao tributaria\n"
        "40 - Isenta\n"
        "41 - Nao tributada\n"
        "50 - Suspensao\n"
        "51 - Diferimento\n"
        "60 - ICMS cobrado anteriormente por substituicao tributaria\n"
        "70 - Com reducao de base de calculo e cobranca do ICMS por substituicao tributaria\n"
        "90 - Outras\n"
        "02 - Tributacao monofasica propria sobre combustiveis (NT 2023.001)\n"
        "15 - Tributacao monofasica propria e com responsabilidade pela retencao sobre combustiveis\n"
        "53 - Tributacao monofasica sobre combustiveis com recolhimento diferido\n"
        "61 - Tributacao monofasica sobre combustiveis cobrada anteriormente\n\n"
        "TABELA C - CSOSN (SIMPLES NACIONAL)\n\n"
        "101 - Tributada pelo Simples Nacional com permissao de credito\n"
        "102 - Tributada pelo Simples Nacional sem permissao de credito\n"
        "103 - Isencao do ICMS no Simples Nacional para faixa de receita bruta\n"
        "201 - Tributada com permissao de credito e com cobranca do ICMS por substituicao tributaria\n"
        "202 - Tributada sem permissao de credito e com cobranca do ICMS por substituicao tributaria\n"
        "203 - Isencao para faixa de receita bruta e com cobranca do ICMS por substituicao tributaria\n"
        "300 - Imune\n"
        "400 - Nao tributada pelo Simples Nacional\n"
        "500 - ICMS cobrado anteriormente por substituicao tributaria ou por antecipacao\n"
        "900 - Outros\n\n"
        "TABELA D - CST PIS E COFINS (SAÍDAS)\n\n"
        "01 - Operacao tributavel com aliquota basica\n"
        "04 - Operacao tributavel monofasica - revenda a aliquota zero\n"
        "06 - Operacao tributavel a aliquota zero\n"
        "07 - Operacao isenta da contribuicao\n"
        "08 - Operacao sem incidencia da contribuicao\n"
        "09 - Operacao com suspensao da contribuicao\n"
        "49 - Outras operacoes de saida\n\n"
        "TABELA E - CST IBS E CBS (REFORMA TRIBUTÁRIA)\n\n"
        "000 - Tributacao integral\n"
        "010 - Tributacao com aliquotas uniformes\n"
        "011 - Tributacao com aliquotas uniformes reduzidas\n"
        "200 - Aliquota reduzida\n"
        "220 - Aliquota fixa\n"
        "300 - Isencao\n"
        "400 - Imunidade e nao incidencia\n"
        "500 - Diferimento\n"
        "800 - Transferencia de credito\n"
        "830 - Exclusao da base de calculo\n"
        "900 - Outros\n");
}
