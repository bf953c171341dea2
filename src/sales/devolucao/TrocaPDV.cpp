#include "sales/devolucao/TrocaPDV.h"

#include "core/data/Dados.h"
#include "platform/base/Excecao.h"
#include "platform/db/Consulta.h"
#include "sales/devolucao/PassosDevolucao.h"

#include <QRegularExpression>

using namespace PassosDevolucao;

namespace TrocaPDV {
namespace {
QString Contendo(const QString& texto, int maximo) { return QStringLiteral("%") + texto.left(maximo) + QStringLiteral("%"); }

// Only ASCII digits make a product code, and only while it fits the column.
std::optional<int> ComoCodigo(const QString& texto) {
    static const QRegularExpression soDigitos(QStringLiteral("^[0-9]{1,10}$"));
    if (!soDigitos.match(texto).hasMatch()) return std::nullopt;
    const qint64 n = texto.toLongLong();
    if (n > 2147483647) return std::nullopt;
    return int(n);
}
}  // namespace

QList<TProduto> PesquisarProdutos(TDados& d, const QString& digitado) {
    const QString texto = digitado.trimmed().toUpper();
    QList<TProduto> r;
    if (texto.isEmpty()) return r;
    const std::optional<int> codigo = ComoCodigo(texto);
    QString sql = QStringLiteral("select CODIGO, DESCRICAO, CODBARRA, REFERENCIA, PR_VENDA from PRODUTO where ");
    if (codigo) sql += QStringLiteral("CODIGO = :C or ");
    sql += QStringLiteral("CODBARRA like :B or upper(DESCRICAO) like :D or upper(REFERENCIA) like :R order by DESCRICAO, CODIGO");
    auto q = d.ConsultaDoConfirmado(sql);
    if (codigo) q->Param(QStringLiteral("C")).ComoInteiro(*codigo);
    q->Param(QStringLiteral("B")).ComoTexto(Contendo(texto, 18));
    q->Param(QStringLiteral("D")).ComoTexto(Contendo(texto, 98));
    q->Param(QStringLiteral("R")).ComoTexto(Contendo(texto, 18));
    q->Abrir();
    for (; !q->Eof(); q->Proximo())
        r.append({Int(q->Campo(0)), Txt(q->Campo(1)), Txt(q->Campo(2)), Txt(q->Campo(3)), Dec(q->Campo(4))});
    return r;
}

QList<TVendaDoProduto> Historico(TDados& d, int produto, const QDate& inicio, const QDate& fim) {
    if (!inicio.isValid() || !fim.isValid() || inicio.year() < 1900 || fim.year() > 2999)
        throw Excecao(QString::fromUtf8("Período inválido: confira as datas."));
    QList<TVendaDoProduto> r;
    if (produto <= 0 || inicio > fim) return r;
    auto q = d.ConsultaDoConfirmado(QStringLiteral(
        "select M.CODIGO, M.DATA_SAIDA, I.QTD, I.PRECO, I.TOTAL, M.ID_CLIENTE, P.RAZAO from VENDAS_DETALHE I "
        "join VENDAS_MASTER M on M.CODIGO = I.FKVENDA join PESSOA P on P.CODIGO = M.ID_CLIENTE "
        "where I.ID_PRODUTO = :P and M.SITUACAO = 'F' and I.SITUACAO = 'F' and M.DATA_EMISSAO between :I and :F "
        "order by M.DATA_EMISSAO desc, M.CODIGO desc, I.ITEM"));
    q->Param(QStringLiteral("P")).ComoInteiro(produto);
    q->Param(QStringLiteral("I")).ComoData(inicio);
    q->Param(QStringLiteral("F")).ComoData(fim);
    q->Abrir();
    for (; !q->Eof(); q->Proximo())
        r.append({Int(q->Campo(0)), q->Campo(1).ComoData(), Dec(q->Campo(2)), Dec(q->Campo(3)), Dec(q->Campo(4)), Int(q->Campo(5)),
                  Txt(q->Campo(6))});
    return r;
}
}  // namespace TrocaPDV
