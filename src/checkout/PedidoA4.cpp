/*
 * Gathers what an A4 order needs in two steps: one call reads the sale's header into a plain value
 * with every text trimmed and joined, the other prepares the item query for the caller to run. The
 * header comes from a single row that LerVendaDoPedido leaves in the query, with the payment
 * summary as the one part that may take a second read. Nothing is written to the database.
 */
#include "checkout/PedidoA4.h"

#include "checkout/PedidoNoFechamento.h"
#include "core/data/Dados.h"
#include "platform/db/Consulta.h"
#include "pos/ReimpressaoPDV.h"

#include <QStringList>

namespace {
QString Campo(const TConsulta& q, const char* nome) { return q.Campo(QLatin1String(nome)).ComoTexto().trimmed(); }

// Parts joined by their separators, each only when it is present.
QString Juntar(const QList<QPair<QString, QString>>& partes) {
    // The separator goes in front of a part only when text already precedes it. "Rua A", "10" and
    // an empty complement give "Rua A, 10"; without the street the result is just "10".
    QString t;
    for (const auto& [separador, parte] : partes)
        if (!parte.isEmpty()) t += (t.isEmpty() ? QString() : separador) + parte;
    return t;
}
}  // namespace

std::optional<TVendaA4> LerVendaA4(TDados& d, int venda) {
    TConsulta q(d.Conexao);
    LerVendaDoPedido(d, venda, q);
    if (q.Vazia()) return std::nullopt;
    TVendaA4 v;
    v.Codigo = venda;
    v.Emissao = q.Campo(QStringLiteral("DATA_EMISSAO")).ComoData();
    // A null HORA leaves the default QTime, which is null and not midnight.
    if (!q.Campo(QStringLiteral("HORA")).EhNulo()) v.Hora = q.Campo(QStringLiteral("HORA")).Valor().toTime();
    v.Vendedor = Campo(q, "VENDEDOR");
    v.Cliente = Campo(q, "RAZAO");
    v.Documento = Campo(q, "CNPJ");
    v.Endereco = Juntar({{QString(), Campo(q, "ENDERECO")}, {QStringLiteral(", "), Campo(q, "NUMERO")},
                         {QStringLiteral(" - "), Campo(q, "COMPLEMENTO")}});
    // Builds, for example, "CENTRO - BELEM/PA   CEP: 66000". The state is written only along with
    // the city, and the final trim removes the leading spaces when the CEP stands alone.
    QString lugar = Campo(q, "BAIRRO");
    if (!Campo(q, "MUNICIPIO").isEmpty())
        lugar += (lugar.isEmpty() ? QString() : QStringLiteral(" - ")) + Campo(q, "MUNICIPIO") + QLatin1Char('/') + Campo(q, "UF");
    if (!Campo(q, "CEP").isEmpty()) lugar += QStringLiteral("   CEP: ") + Campo(q, "CEP");
    v.BairroCidade = lugar.trimmed();
    v.Fone = Juntar({{QString(), Campo(q, "FONE1")}, {QStringLiteral(" / "), Campo(q, "CELULAR1")}});
    // The summary written at the closing; a sale closed on credit may not have it.
    v.Pagamento = Campo(q, "FORMA_PAGAMENTO");
    // Built afresh from the payment lines and not stored. With no line above zero it is "|", not
    // empty.
    if (v.Pagamento.isEmpty()) v.Pagamento = TextoDasFormasDePagamento(d, venda);
    v.Observacoes = Campo(q, "OBSERVACOES");
    v.Subtotal = q.Campo(QStringLiteral("SUBTOTAL")).ComoDecimal();
    v.Desconto = q.Campo(QStringLiteral("DESCONTO")).ComoDecimal();
    v.Total = q.Campo(QStringLiteral("TOTAL")).ComoDecimal();
    v.Lugar = Juntar({{QString(), Campo(q, "CIDADE_EMPRESA")}, {QStringLiteral("-"), Campo(q, "UF_EMPRESA")}});
    return v;
}

void PrepararItensA4(TConsulta& q, int venda) {
    // Size and colour win over the product's measures: "CAMISA" in "M" and "AZUL" reads "CAMISA -
    // M AZUL". The left joins keep an item whose product or grade row is missing, and CODIGO
    // settles the order of equal ITEM numbers. The query is not opened here.
    q.DefinirSQL(QStringLiteral(
        "select D.ITEM, D.ID_PRODUTO, trim(coalesce(P.DESCRICAO, '')) || iif(G.CODIGO is not null and trim(trim(coalesce("
        "G.TAMANHO, '')) || ' ' || trim(coalesce(G.COR, ''))) <> '', ' - ' || trim(trim(coalesce(G.TAMANHO, '')) || ' ' || "
        "trim(coalesce(G.COR, ''))), iif(trim(coalesce(P.MEDIDAS, '')) <> '', ' - ' || trim(P.MEDIDAS), '')) as DESCRICAO, "
        "D.UNIDADE, D.QTD, D.PRECO, D.VALOR_ITEM from VENDAS_DETALHE D left join PRODUTO P on P.CODIGO = D.ID_PRODUTO left "
        "join PRODUTO_GRADE G on G.CODIGO = D.FK_GRADE and D.FK_GRADE > 0 where D.FKVENDA = :V order by D.ITEM, D.CODIGO"));
    q.Param(QStringLiteral("V")).ComoInteiro(venda);
}
