/*
 * Builds one capped select on PRODUTO from the filter, runs it on the caller's query object and
 * turns the row count into a hint line. The rows stay in that query for the caller to read. The
 * other two functions look up and delete rows of XMLPRODUTO, which tie a supplier's code to a
 * local product; the delete goes through EmTransacaoPropria, the lookup takes no transaction.
 */
#include "catalog/PesquisaProduto.h"

#include "core/data/Dados.h"
#include "platform/db/Consulta.h"
#include "platform/db/Transacao.h"

namespace {
constexpr int kMaximo = 500;
constexpr int kSemTexto = 200;
}

QString PesquisarProdutos(TDados& d, const TFiltroPesquisaProduto& f, TConsulta& q) {
    const QString t = f.Texto.trimmed();
    QString onde, ordem = QStringLiteral("CODIGO");
    int primeiros = kMaximo;
    QVariant valor;
    if (t.isEmpty()) {
        primeiros = kSemTexto;
    } else if (f.Campo == 0) {
        // Both returns in this branch come before DefinirSQL and Abrir, so q stays as the caller
        // passed it.
        bool ok = false;
        const qint64 n = t.toLongLong(&ok);
        if (!ok) return QString::fromUtf8("O código aceita só números. Para procurar por texto, use Descrição.");
        if (n < 0 || n > 2147483647) return QStringLiteral("Nenhum produto encontrado.");
        onde = QStringLiteral(" and CODIGO = :T");
        valor = n;
    } else if (f.Campo == 1) {
        onde = QStringLiteral(" and CODBARRA starting with :T");
        valor = t.left(19);
        ordem = QStringLiteral("CODBARRA");
    } else {
        onde = QStringLiteral(" and DESCRICAO containing :T");
        valor = t.left(98);
        ordem = QStringLiteral("DESCRICAO");
    }
    // The :E placeholder exists under this condition alone, so the binding further down must test
    // the same one.
    if (f.Empresa > 0) onde += QStringLiteral(" and EMPRESA = :E");
    if (f.SoAtivos) onde += QStringLiteral(" and ATIVO = 'S'");
    // Campo 1 with Empresa 3 asks for the first 500 where CODBARRA starts with :T and EMPRESA =
    // :E, ordered by CODBARRA.
    q.DefinirSQL(QStringLiteral("select first %1 CODIGO, CODBARRA, DESCRICAO, GRUPO, PR_VENDA from PRODUTO where 1 = 1%2 "
                                "order by %3")
                     .arg(primeiros)
                     .arg(onde, ordem));
    // Empty text leaves valor invalid and the SQL without :T, so nothing is bound.
    if (valor.isValid()) q.Param(QStringLiteral("T")) = valor;
    if (f.Empresa > 0) q.Param(QStringLiteral("E")).ComoInteiro(f.Empresa);
    q.Abrir();
    const int n = q.Linhas();
    if (n == 0) return QStringLiteral("Nenhum produto encontrado.");
    if (t.isEmpty()) return QStringLiteral("Primeiros %1 produtos. Digite para pesquisar.").arg(n);
    // Exactly 500 matches also give this hint, since the cap hides whether more exist.
    if (n >= kMaximo && f.Campo != 0) return QStringLiteral("Mostrando os %1 primeiros. Refine a pesquisa.").arg(kMaximo);
    return QStringLiteral("%1 produto(s).").arg(n);
}

QString VinculoDoFornecedor(TDados& d, int fornecedor, const QString& codigoFornecedor, int produto) {
    if (fornecedor <= 0) return {};
    // With several other codes linked, which one comes back is not fixed: the select has no order.
    TConsulta q(d.Conexao, QStringLiteral("select first 1 ID_PRODUTO_FORN from XMLPRODUTO where ID_FORNECEDOR = :F and "
                                          "ID_PRODUTO_FORN <> :C and ID_PRODUTO_LOCAL = :P"));
    q.Param(QStringLiteral("F")).ComoInteiro(fornecedor);
    q.Param(QStringLiteral("C")).ComoTexto(codigoFornecedor);
    q.Param(QStringLiteral("P")).ComoInteiro(produto);
    q.Abrir();
    return q.Vazia() ? QString() : q.Campo(0).ComoTexto();
}

void ApagarVinculo(TDados& d, int fornecedor, const QString& codigoFornecedor, int produto) {
    EmTransacaoPropria(d.Conexao, [&](TTransacao& tr) {
        TConsulta q(d.Conexao, QStringLiteral("delete from XMLPRODUTO where ID_FORNECEDOR = :F and ID_PRODUTO_FORN = :C and "
                                              "ID_PRODUTO_LOCAL = :P"),
                    &tr);
        q.Param(QStringLiteral("F")).ComoInteiro(fornecedor);
        q.Param(QStringLiteral("C")).ComoTexto(codigoFornecedor);
        q.Param(QStringLiteral("P")).ComoInteiro(produto);
        q.Executar();
    });
}
