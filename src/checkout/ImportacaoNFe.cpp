#include "checkout/ImportacaoNFe.h"

#include "catalog/SerieProduto.h"
#include "checkout/LeituraNFCeVenda.h"
#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "fiscal/nfe/NotaNFe.h"
#include "platform/base/Excecao.h"
#include "platform/db/Consulta.h"
#include "platform/db/UnidadeDeEscrita.h"

using namespace LeituraNFCeVenda;

namespace ImportacaoNFe {
namespace {
const QString kNFe = QStringLiteral("NFe");

// The items of a source: product, quantity, unit price and, for a sale or an
// NFC-e item, the code its serials are kept under.
template <class FSerie>
void LerItens(TDados& d, const QString& sql, int chave, TOrigemNFe& o, FSerie serie) {
    std::vector<std::pair<TItemOrigem, int>> lidos;
    LerUm(d.Conexao, sql, [&](TConsulta& q) { q.Param("K").ComoInteiro(chave); },
          [&](TConsulta& q) {
              for (; !q.Eof(); q.Proximo())
                  lidos.push_back({{q.Campo(1).ComoInteiro(), Dec(q.Campo(2)), Dec(q.Campo(3)), {}}, q.Campo(0).ComoInteiro()});
          });
    for (auto& [item, codigo] : lidos) {
        item.serie = serie(codigo);
        o.itens.push_back(item);
    }
}
}  // namespace

std::optional<TOrigemNFe> DoOrcamento(TDados& d, int codigo) {
    std::optional<TOrigemNFe> o;
    LerUm(d.Conexao, QStringLiteral("SELECT COALESCE(FKVENDEDOR, 0), COALESCE(FK_CLIENTE, 0) FROM ORCAMENTO WHERE CODIGO = :C AND "
                                    "SITUACAO = 'F'"),
          [&](TConsulta& q) { q.Param("C").ComoInteiro(codigo); },
          [&](TConsulta& q) {
              if (q.Vazia()) return;
              o = TOrigemNFe{};
              o->vendedor = q.Campo(0).ComoInteiro();
              o->cliente = q.Campo(1).ComoInteiro();
          });
    if (!o) return o;
    o->descricao = QString::fromUtf8("orçamento ") + QString::number(codigo);
    LerItens(d, QStringLiteral("SELECT CODIGO, FK_PRODUTO, QTD, PRECO FROM ORCAMENTO_ITEM WHERE FK_ORCAMENTO = :K ORDER BY ITEM, CODIGO"),
             codigo, *o, [](int) { return QString(); });
    return o;
}

std::optional<TOrigemNFe> DasVendas(TDados& d, const QList<int>& vendas) {
    std::optional<TOrigemNFe> o;
    for (int venda : vendas) {
        bool fechada = false;
        Decimal desconto;
        int vendedor = 0, cliente = 0;
        LerUm(d.Conexao, QStringLiteral("SELECT COALESCE(FK_VENDEDOR, 0), COALESCE(ID_CLIENTE, 0), COALESCE(DESCONTO, 0) FROM "
                                        "VENDAS_MASTER WHERE CODIGO = :C AND SITUACAO = 'F' AND FKEMPRESA = :E"),
              [&](TConsulta& q) {
                  q.Param("C").ComoInteiro(venda);
                  q.Param("E").ComoInteiro(d.idEmpresa);
              },
              [&](TConsulta& q) {
                  if (q.Vazia()) return;
                  fechada = true;
                  vendedor = q.Campo(0).ComoInteiro();
                  cliente = q.Campo(1).ComoInteiro();
                  desconto = Dec(q.Campo(2));
              });
        if (!fechada) return std::nullopt;
        if (!o) {
            o = TOrigemNFe{};
            o->vendedor = vendedor;
            o->cliente = cliente;
            o->desconto = Decimal();
            o->estoqueFicaNaOrigem = true;
            o->daVenda = true;
        }
        *o->desconto += desconto;
        o->descricao += (o->descricao.isEmpty() ? QStringLiteral("venda ") : QStringLiteral(", ")) + QString::number(venda);
        // A line cancelled during the sale never was sold: it stays out.
        LerItens(d, QStringLiteral("SELECT CODIGO, ID_PRODUTO, QTD, PRECO FROM VENDAS_DETALHE WHERE FKVENDA = :K AND "
                                   "COALESCE(SITUACAO, '') <> 'C' ORDER BY ITEM, CODIGO"),
                 venda, *o, [&](int item) { return TSerieProduto::SerieDoItemVenda(d, item); });
    }
    return o;
}

QString ConferirSerieNFCe(const QString& serie) {
    for (QChar c : serie)
        if (!c.isDigit()) return QStringLiteral("Serie invalida, digite uma Serie valida.");
    return {};
}

std::optional<TOrigemNFe> DaNFCe(TDados& d, int numero, const QString& serie) {
    if (!ConferirSerieNFCe(serie).isEmpty()) return std::nullopt;
    std::optional<TOrigemNFe> o;
    int codigo = 0;
    LerUm(d.Conexao,
          QStringLiteral("SELECT CODIGO, COALESCE(FK_VENDEDOR, 0), COALESCE(ID_CLIENTE, 0), COALESCE(DESCONTO, 0), CHAVE FROM "
                         "NFCE_MASTER WHERE NUMERO = :N AND SERIE = :S AND SITUACAO = 'T' AND FKEMPRESA = :E"),
          [&](TConsulta& q) {
              q.Param("N").ComoInteiro(numero);
              q.Param("S").ComoTexto(serie.trimmed());
              q.Param("E").ComoInteiro(d.idEmpresa);
          },
          [&](TConsulta& q) {
              if (q.Vazia()) return;
              o = TOrigemNFe{};
              codigo = q.Campo(0).ComoInteiro();
              o->vendedor = q.Campo(1).ComoInteiro();
              o->cliente = q.Campo(2).ComoInteiro();
              o->desconto = Dec(q.Campo(3));
              o->chaveReferencia = q.Campo(4).ComoTexto().trimmed();
          });
    if (!o) return o;
    o->descricao = QStringLiteral("NFC-e ") + QString::number(numero);
    o->clienteSoSemCliente = true;
    o->finalidade = QStringLiteral("1");
    o->cfopPorEstado = true;
    o->estoqueFicaNaOrigem = true;
    o->daVenda = true;
    LerItens(d, QStringLiteral("SELECT CODIGO, ID_PRODUTO, QTD, PRECO FROM NFCE_DETALHE WHERE FKVENDA = :K ORDER BY ITEM, CODIGO"), codigo,
             *o, [&](int item) { return TSerieProduto::SerieDoItemNFCe(d, item); });
    return o;
}

void Importar(TDados& d, TNotaNFe& nota, const TOrigemNFe& o) {
    LogPasso(kNFe, QStringLiteral("importar para a NF-e"), o.descricao);
    try {
        TUnidadeDeEscrita unidade(d.Transacao);
        TCabecalhoNFe& cab = nota.Cabecalho();
        if (!(o.clienteSoSemCliente && cab.ID_CLIENTE > 0) && o.cliente > 0) cab.ID_CLIENTE = o.cliente;
        if (o.desconto) cab.DESCONTO = *o.desconto;
        if (!o.finalidade.isEmpty()) cab.FINALIDADE = o.finalidade;
        nota.GravarCabecalho();
        if (o.cfopPorEstado) {
            const TContextoNFe& ctx = nota.Contexto();
            cab.CFOP = ctx.UFCliente.isEmpty() || ctx.UFCliente == ctx.UFEmpresa ? 5929 : 6929;
            nota.GravarCabecalho();
        }
        Executar(d.Conexao, QStringLiteral("UPDATE NFE_MASTER SET FK_VENDEDOR = :V, GERA_ES = :G WHERE CODIGO = :C"), [&](TConsulta& q) {
            o.vendedor > 0 ? q.Param("V").ComoInteiro(o.vendedor) : q.Param("V").Nulo();
            o.estoqueFicaNaOrigem ? q.Param("G").ComoTexto(QStringLiteral("N")) : q.Param("G").Nulo();
            q.Param("C").ComoInteiro(cab.CODIGO);
        });
        LogInfo(kNFe, QStringLiteral("importar para a NF-e"),
                o.estoqueFicaNaOrigem ? QStringLiteral("estoque fica com a origem (GERA_ES = N)") : QStringLiteral("estoque baixa no Gravar"));
        cab.GERA_ES = o.estoqueFicaNaOrigem ? QStringLiteral("N") : QString();
        std::vector<int> antigas;
        for (const TLinhaNFe& l : nota.Linhas()) antigas.push_back(l.CODIGO);
        for (int codigo : antigas) nota.ExcluirLinha(codigo);
        for (const TItemOrigem& item : o.itens) {
            TLinhaNFe l = nota.NovaLinha();
            nota.TrocarProduto(l, item.produto);
            l.QTD = item.qtd.ComEscala(3);
            l.PRECO = item.preco.ComEscala(3);
            l.TOTAL = (item.qtd * item.preco).Arredondado(2).ComEscala(3);
            l.DESCONTO = Decimal(0, 2);
            l.EVENDA = QStringLiteral("S");
            l.NUMERO_SERIE = item.serie.left(60);
            nota.GravarLinha(l, TEdicaoLinhaNFe{}, o.daVenda);
        }
        // The sources' discount, once the lines are in (the save spreads it over them).
        if (o.desconto)
            Executar(d.Conexao, QStringLiteral("UPDATE NFE_MASTER SET DESCONTO = :D WHERE CODIGO = :C"), [&](TConsulta& q) {
                q.Param("D").ComoDecimal(o.desconto->Arredondado(2));
                q.Param("C").ComoInteiro(cab.CODIGO);
            });
        if (o.chaveReferencia.size() == 44) {
            bool existe = false;
            LerUm(d.Conexao, QStringLiteral("SELECT COUNT(*) FROM NFE_REFERENCIA WHERE FK_NFE = :N AND REFERENCIA = :R"),
                  [&](TConsulta& q) {
                      q.Param("N").ComoInteiro(cab.CODIGO);
                      q.Param("R").ComoTexto(o.chaveReferencia);
                  },
                  [&](TConsulta& q) { existe = q.Campo(0).ComoInteiro() > 0; });
            if (!existe)
                Executar(d.Conexao, QStringLiteral("INSERT INTO NFE_REFERENCIA (CODIGO, FK_NFE, REFERENCIA) VALUES (:C, :N, :R)"),
                         [&](TConsulta& q) {
                             q.Param("C").ComoInteiro(static_cast<int>(d.CodigoNFe(QStringLiteral("NFE_REFERENCIA"))));
                             q.Param("N").ComoInteiro(cab.CODIGO);
                             q.Param("R").ComoTexto(o.chaveReferencia);
                         });
        }
        unidade.Confirmar();
    } catch (...) {
        nota.Recarregar();
        throw;
    }
    nota.Recarregar();
}

void AbrirVendasFechadas(TConsulta& q, const TFiltroVendas& f) {
    const QString busca = f.busca.trimmed();
    const int coluna = busca.isEmpty() ? -1 : f.coluna;
    q.Fechar();
    // One whole statement: each search is a parameter left null when unused.
    q.DefinirSQL(QStringLiteral(
        "SELECT V.CODIGO, CAST('' AS VARCHAR(1)) AS X, V.DATA_EMISSAO, P.RAZAO AS CLIENTE, C.DESCRICAO AS CAIXA, VE.NOME AS "
        "VENDEDOR, V.TOTAL FROM VENDAS_MASTER V LEFT JOIN PESSOA P ON P.CODIGO = V.ID_CLIENTE LEFT JOIN CONTAS C ON C.CODIGO = "
        "V.FK_CAIXA LEFT JOIN VENDEDORES VE ON VE.CODIGO = V.FK_VENDEDOR WHERE V.FKEMPRESA = :E AND V.SITUACAO = 'F' AND "
        "V.DATA_EMISSAO BETWEEN :DI AND :DF AND (CAST(:NUM AS INTEGER) IS NULL OR V.CODIGO = :NUM2) AND (CAST(:CLI AS "
        "VARCHAR(100)) IS NULL OR P.RAZAO STARTING WITH :CLI2) AND (CAST(:CX AS VARCHAR(100)) IS NULL OR C.DESCRICAO STARTING "
        "WITH :CX2) AND (CAST(:VEN AS VARCHAR(100)) IS NULL OR VE.NOME STARTING WITH :VEN2) AND (CAST(:VAL AS NUMERIC(18, 2)) IS "
        "NULL OR V.TOTAL >= :VAL2) ORDER BY V.CODIGO"));
    q.Param("E").ComoInteiro(f.empresa);
    q.Param("DI").ComoData(f.inicio);
    q.Param("DF").ComoData(f.fim);
    auto texto = [&](const char* a, const char* b, int col) {
        if (coluna == col) {
            q.Param(a).ComoTexto(busca);
            q.Param(b).ComoTexto(busca);
        } else {
            q.Param(a).Nulo();
            q.Param(b).Nulo();
        }
    };
    bool ok = false;
    const qint64 numero = busca.toLongLong(&ok);
    if (coluna == 0) {
        // A text that is not a number finds no sale.
        q.Param("NUM").ComoInteiro(ok ? numero : -1);
        q.Param("NUM2").ComoInteiro(ok ? numero : -1);
    } else {
        q.Param("NUM").Nulo();
        q.Param("NUM2").Nulo();
    }
    texto("CLI", "CLI2", 2);
    texto("CX", "CX2", 3);
    texto("VEN", "VEN2", 4);
    if (coluna == 5) {
        const Decimal minimo = LerValorDigitado(busca).value_or(Decimal::DeInteiro(999999999));
        q.Param("VAL").ComoDecimal(minimo);
        q.Param("VAL2").ComoDecimal(minimo);
    } else {
        q.Param("VAL").Nulo();
        q.Param("VAL2").Nulo();
    }
    q.Abrir();
}

void AbrirItensDaVenda(TConsulta& q, int venda) {
    q.Fechar();
    q.DefinirSQL(QStringLiteral("SELECT I.ITEM, I.ID_PRODUTO, P.DESCRICAO, I.QTD, I.PRECO, I.TOTAL FROM VENDAS_DETALHE I LEFT JOIN "
                                "PRODUTO P ON P.CODIGO = I.ID_PRODUTO WHERE I.FKVENDA = :V AND COALESCE(I.SITUACAO, '') <> 'C' "
                                "ORDER BY I.ITEM"));
    q.Param("V").ComoInteiro(venda);
    q.Abrir();
}

void AbrirPagamentosDaVenda(TConsulta& q, int venda) {
    q.Fechar();
    q.DefinirSQL(QStringLiteral("SELECT F.DESCRICAO, P.VALOR FROM VENDAS_FPG P LEFT JOIN FORMA_PAGAMENTO F ON F.CODIGO = P.ID_FORMA "
                                "WHERE P.VENDAS_MASTER = :V AND P.VALOR > 0 ORDER BY P.CODIGO"));
    q.Param("V").ComoInteiro(venda);
    q.Abrir();
}
}  // namespace ImportacaoNFe
