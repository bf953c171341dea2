/*
 * Fills an NF-e being edited with the contents of other documents: quotes, service orders, web
 * orders, sales, an NFC-e or a return. A reader first checks the source and gathers it into a
 * TOrigemNFe without writing anything; its optional fields tell what the note takes over and what
 * it keeps. Importar then writes that into the note as one unit: header, lines, discount,
 * references and order links. Work that must wait for the write, such as a return's log, travels
 * in the TOrigemNFe as a function. The last functions open the lists of closed documents and their
 * details.
 */
#include "checkout/ImportacaoNFe.h"

#include "catalog/SerieProduto.h"
#include "checkout/DevolucaoCompraNFe.h"
#include "checkout/LeituraNFCeVenda.h"
#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "fiscal/nfe/NotaNFe.h"
#include "platform/base/Excecao.h"
#include "platform/db/Consulta.h"
#include "platform/db/UnidadeDeEscrita.h"

#include <algorithm>
#include <memory>

using namespace LeituraNFCeVenda;

namespace ImportacaoNFe {
namespace {
const QString kNFe = QStringLiteral("NFe");
const QString kEvento = QStringLiteral("importar para a NF-e");

// The items of a source: product, quantity, unit price and, for a sale or an
// NFC-e item, the code its serials are kept under.
template <class FSerie>
void LerItens(TDados& d, const QString& sql, int chave, TOrigemNFe& o, FSerie serie) {
    // The rows are gathered first and the serials looked up afterwards, since serie may query the
    // database itself and this reading should be over by then. The second value of each pair is
    // the item's code, needed only for that lookup.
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

QString SemSerie(int) { return {}; }

// One kind of document imported by its code or marked in a picker: the
// closed header (salesperson, customer and, where the kind has one, the
// discount) and its items.
struct TTipoDocumento {
    QString palavra;          // "orçamento ", "O.S. "
    // Both queries are read by position: the header gives salesperson, customer and, with
    // comDesconto, the discount; the items give code, product, quantity and price. A header query
    // without a row means the document is missing or not closed.
    QString cabecalho;        // :C the code, :E the company when porEmpresa
    QString itens;            // :K the code
    bool porEmpresa = false;
    bool comDesconto = false;
    std::function<QString(int)> serie = SemSerie;
};

// All or nothing: one code that is missing or not closed discards what was already gathered, and
// an empty list also gives no result. The first document sets salesperson and customer, while
// discounts add up: sales 12 and 15 with discounts 3.00 and 1.50 become "venda 12, 15" with 4.50.
std::optional<TOrigemNFe> DosDocumentos(TDados& d, const QList<int>& codigos, const TTipoDocumento& tipo) {
    std::optional<TOrigemNFe> o;
    for (int codigo : codigos) {
        bool fechado = false;
        int vendedor = 0, cliente = 0;
        Decimal desconto;
        LerUm(d.Conexao, tipo.cabecalho,
              [&](TConsulta& q) {
                  q.Param("C").ComoInteiro(codigo);
                  if (tipo.porEmpresa) q.Param("E").ComoInteiro(d.idEmpresa);
              },
              [&](TConsulta& q) {
                  if (q.Vazia()) return;
                  fechado = true;
                  vendedor = q.Campo(0).ComoInteiro();
                  cliente = q.Campo(1).ComoInteiro();
                  if (tipo.comDesconto) desconto = Dec(q.Campo(2));
              });
        if (!fechado) return std::nullopt;
        if (!o) {
            o = TOrigemNFe{};
            o->vendedor = vendedor;
            o->cliente = cliente;
            // From here on the discount is set, even at zero, so the import overwrites the note's
            // own. Kinds without a discount leave it unset and the note keeps what it has.
            if (tipo.comDesconto) o->desconto = Decimal();
            o->descricao = tipo.palavra;
        } else {
            o->descricao += QStringLiteral(", ");
        }
        if (tipo.comDesconto) *o->desconto += desconto;
        o->descricao += QString::number(codigo);
        LerItens(d, tipo.itens, codigo, *o, tipo.serie);
    }
    return o;
}

TTipoDocumento Orcamentos() {
    return {QString::fromUtf8("orçamento "),
            QStringLiteral("SELECT COALESCE(FKVENDEDOR, 0), COALESCE(FK_CLIENTE, 0) FROM ORCAMENTO WHERE CODIGO = :C AND "
                           "SITUACAO = 'F'"),
            QStringLiteral("SELECT CODIGO, FK_PRODUTO, QTD, PRECO FROM ORCAMENTO_ITEM WHERE FK_ORCAMENTO = :K ORDER BY ITEM, CODIGO")};
}
}  // namespace

std::optional<TOrigemNFe> DoOrcamento(TDados& d, int codigo) { return DosDocumentos(d, {codigo}, Orcamentos()); }

std::optional<TOrigemNFe> DosOrcamentos(TDados& d, const QList<int>& orcamentos) {
    auto o = DosDocumentos(d, orcamentos, Orcamentos());
    if (o) o->estoque = TEstoqueDaImportacao::Manter;
    return o;
}

std::optional<TOrigemNFe> DasOrdensServico(TDados& d, const QList<int>& ordens, bool daLista) {
    auto o = DosDocumentos(
        d, ordens,
        {QStringLiteral("O.S. "),
         QStringLiteral("SELECT COALESCE(FK_ATENDENDE, 0), COALESCE(FK_CLIENTE, 0) FROM OS_MASTER WHERE CODIGO = :C AND "
                        "SITUACAO = 'F'"),
         QStringLiteral("SELECT CODIGO, FK_PRODUTO, QTD, PRECO FROM OS_DETALHE WHERE FK_OS_MASTER = :K ORDER BY CODIGO")});
    if (!o) return o;
    o->estoque = daLista ? TEstoqueDaImportacao::Manter : TEstoqueDaImportacao::FicaNaOrigem;
    // Taken from the picker, an order counts as invoiced by this note.
    if (daLista) o->ordensFaturadas.assign(ordens.begin(), ordens.end());
    // Each order is tied to the note, from the picker or not; the billed list only decides whether
    // VincularOrdens also changes its status to I.
    o->ordensDaNota.assign(ordens.begin(), ordens.end());
    return o;
}

std::optional<TOrigemNFe> DoPedidoWeb(TDados& d, int codigo) {
    return DosDocumentos(
        d, {codigo},
        {QStringLiteral("pedido web "),
         QStringLiteral("SELECT COALESCE(FK_VENDEDOR, 0), COALESCE(FK_CLIENTE, 0) FROM PEDIDO_WEB WHERE CODIGO = :C AND "
                        "SITUACAO = 'F'"),
         QStringLiteral("SELECT CODIGO, FK_PRODUTO, QTD, PRECO FROM PEDIDO_WEB_ITEM WHERE FK_PEDIDO = :K ORDER BY CODIGO")});
}

// Of the kinds read through DosDocumentos, only sales are limited to the current company and bring
// a discount: the two true values below. The COALESCE on the item's SITUACAO keeps lines with a
// null status, which a bare comparison with 'C' would drop.
std::optional<TOrigemNFe> DasVendas(TDados& d, const QList<int>& vendas) {
    // A line cancelled during the sale never was sold: it stays out.
    auto o = DosDocumentos(
        d, vendas,
        {QStringLiteral("venda "),
         QStringLiteral("SELECT COALESCE(FK_VENDEDOR, 0), COALESCE(ID_CLIENTE, 0), COALESCE(DESCONTO, 0) FROM VENDAS_MASTER "
                        "WHERE CODIGO = :C AND SITUACAO = 'F' AND FKEMPRESA = :E"),
         QStringLiteral("SELECT CODIGO, ID_PRODUTO, QTD, PRECO FROM VENDAS_DETALHE WHERE FKVENDA = :K AND COALESCE(SITUACAO, '') "
                        "<> 'C' ORDER BY ITEM, CODIGO"),
         true, true, [&d](int item) { return TSerieProduto::SerieDoItemVenda(d, item); }});
    if (!o) return o;
    o->estoque = TEstoqueDaImportacao::FicaNaOrigem;
    o->daVenda = true;
    return o;
}

// Returns the message to show, or an empty text when the series is accepted. DaNFCe runs the same
// check again, so a caller that skipped it gets no result instead of a search with a bad series.
QString ConferirSerieNFCe(const QString& serie) {
    // Digits only, and no longer than a note keeps its series.
    if (serie.size() > 10) return QStringLiteral("Serie invalida, digite uma Serie valida.");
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
                         "NFCE_MASTER WHERE NUMERO = :N AND SERIE = :S AND SITUACAO = 'T' AND COALESCE(MODELO, '65') <> '59' AND FKEMPRESA = :E"),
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
    // The NFC-e's customer goes in only when the note has none yet; one already chosen stays.
    o->clienteSoSemCliente = true;
    o->finalidade = QStringLiteral("1");
    // The CFOP cannot be settled here, as it depends on the customer the note ends up with;
    // GravarCabecalhoDaOrigem picks it after saving the header.
    o->cfopPorEstado = true;
    o->estoque = TEstoqueDaImportacao::FicaNaOrigem;
    o->daVenda = true;
    // In NFCE_DETALHE the column FKVENDA holds the code of the NFCE_MASTER row, not of the sale,
    // so the items are read by the code found above and not by the number typed.
    LerItens(d, QStringLiteral("SELECT CODIGO, ID_PRODUTO, QTD, PRECO FROM NFCE_DETALHE WHERE FKVENDA = :K ORDER BY ITEM, CODIGO"), codigo,
             *o, [&](int item) { return TSerieProduto::SerieDoItemNFCe(d, item); });
    return o;
}

// ---------------------------------------------------------------- returns
namespace {
const QString kJaTemNFe = QStringLiteral("Esta devolucao ja possui NF-e vinculada (gerada na finalizacao). Emissao manual bloqueada.");

// A return's header: who, what it returns, and the NF-e made when it was finished.
struct TDevolucaoLida {
    bool achou = false;
    int pessoa = 0, origem = 0, nfe = 0;
};

// Both return queries must use :C and :E and give person, origin and NF-e code in that order.
// Without a row, achou stays false and RecusarDevolucao turns that into the refusal.
TDevolucaoLida LerDevolucao(TDados& d, const QString& sql, int codigo) {
    TDevolucaoLida r;
    LerUm(d.Conexao, sql,
          [&](TConsulta& q) {
              q.Param("C").ComoInteiro(codigo);
              q.Param("E").ComoInteiro(d.idEmpresa);
          },
          [&](TConsulta& q) {
              if (q.Vazia()) return;
              r = {true, q.Campo(0).ComoInteiro(), q.Campo(1).ComoInteiro(), q.Campo(2).ComoInteiro()};
          });
    return r;
}

// The refusal of a return missing or already with its NF-e; none otherwise.
bool RecusarDevolucao(const TDevolucaoLida& dev, const QString& tipo, TRecusaImportacao& recusa) {
    if (!dev.achou) {
        recusa = {QStringLiteral("Nada encontrado"), QString::fromUtf8("Devolução de %1 não está Fechada ou não existe!").arg(tipo)};
        return true;
    }
    if (dev.nfe >= 1) {
        recusa = {QString::fromUtf8("Atenção"), kJaTemNFe, true};
        return true;
    }
    return false;
}

// What a return note always is: a return of the default salesperson, without
// discount, whose stock stays with the return.
TOrigemNFe NotaDeDevolucao(const QString& descricao, int pessoa, const QString& movimento) {
    TOrigemNFe o;
    o.descricao = descricao;
    o.vendedor = 1;
    o.cliente = pessoa;
    // Zero, not unset: a discount the note had before the import is cleared.
    o.desconto = Decimal();
    o.finalidade = QStringLiteral("3");
    o.movimento = movimento;
    o.estoque = TEstoqueDaImportacao::FicaNaOrigem;
    // Makes Referenciar clear the note's other references. The callers turn it off again when they
    // have no key to put in their place.
    o.soEssaReferencia = true;
    return o;
}

// The authorised document of a sale the return refers to: its NF-e, else its newest NFC-e.
struct TDocumentoDaVenda {
    int codigo = 0;
    QString chave;
    bool nfce = false;
    // The 44-digit access key carries the document's model in its 21st and 22nd digits, hence the
    // 20 in mid. With a key of another model, neither the reference nor the origin items are
    // filled in.
    bool Usavel() const {
        const QString modelo = chave.mid(20, 2);
        return chave.size() == 44 && (modelo == QLatin1String("55") || modelo == QLatin1String("65"));
    }
};

TDocumentoDaVenda DocumentoDaVenda(TDados& d, int venda) {
    TDocumentoDaVenda doc;
    auto ler = [&](const QString& sql, bool nfce) {
        LerUm(d.Conexao, sql, [&](TConsulta& q) { q.Param("V").ComoInteiro(venda); },
              [&](TConsulta& q) {
                  if (q.Vazia()) return;
                  doc = {q.Campo(0).ComoInteiro(), q.Campo(1).ComoTexto().trimmed(), nfce};
              });
    };
    // The query measures the trimmed key itself, so a sale whose NF-e has no complete key falls
    // through to the NFC-e search below. There, FIRST 1 by descending code picks the newest of
    // several.
    ler(QStringLiteral("SELECT NM.CODIGO, NM.CHAVE FROM VENDAS_MASTER VM JOIN NFE_MASTER NM ON NM.CODIGO = VM.FK_NFE WHERE VM.CODIGO "
                       "= :V AND NM.SITUACAO = '2' AND CHAR_LENGTH(TRIM(COALESCE(NM.CHAVE, ''))) = 44"),
        false);
    if (doc.codigo == 0)
        ler(QStringLiteral("SELECT FIRST 1 CODIGO, CHAVE FROM NFCE_MASTER WHERE FK_VENDA = :V AND SITUACAO = 'T' AND "
                           "CHAR_LENGTH(TRIM(COALESCE(CHAVE, ''))) = 44 ORDER BY CODIGO DESC"),
            true);
    return doc;
}

// The item of the origin document holding the returned sale line: the same
// product at the same item number, else that product's first item; 0 when none.
int ItemDeOrigem(TDados& d, const TDocumentoDaVenda& doc, int produto, int item) {
    // The CASE sorts the row with the same item number first and the rest by number. If the
    // product is at items 2 and 5, a line sold as item 5 finds 5, while one sold as item 4 finds
    // 2.
    int achado = 0;
    LerUm(d.Conexao,
          doc.nfce ? QStringLiteral("SELECT FIRST 1 ITEM FROM NFCE_DETALHE WHERE FKVENDA = :D AND ID_PRODUTO = :P ORDER BY CASE "
                                    "WHEN ITEM = :N THEN 0 ELSE 1 END, ITEM")
                   : QStringLiteral("SELECT FIRST 1 ITEM FROM NFE_DETALHE WHERE FKNFE = :D AND ID_PRODUTO = :P ORDER BY CASE WHEN "
                                    "ITEM = :N THEN 0 ELSE 1 END, ITEM"),
          [&](TConsulta& q) {
              q.Param("D").ComoInteiro(doc.codigo);
              q.Param("P").ComoInteiro(produto);
              q.Param("N").ComoInteiro(item);
          },
          [&](TConsulta& q) {
              if (!q.Vazia()) achado = q.Campo(0).ComoInteiro();
          });
    return achado;
}

QString Dinheiro(const Decimal& v) { return v.ComEscala(2).ParaTexto(); }
}  // namespace

std::optional<TOrigemNFe> DaDevolucaoVenda(TDados& d, int codigo, TRecusaImportacao& recusa) {
    const TDevolucaoLida dev = LerDevolucao(
        d, QStringLiteral("SELECT COALESCE(FK_CLIENTE, 0), COALESCE(FK_VENDA, 0), COALESCE(FK_NFE, 0) FROM DEVOLUCAO_MASTER WHERE "
                          "CODIGO = :C AND SITUACAO = 'F' AND (FKEMPRESA = :E OR FKEMPRESA IS NULL)"),
        codigo);
    if (RecusarDevolucao(dev, QStringLiteral("Venda"), recusa)) return std::nullopt;
    TOrigemNFe o = NotaDeDevolucao(QString::fromUtf8("devolução de venda ") + QString::number(codigo), dev.pessoa, QStringLiteral("E"));
    o.daVenda = true;
    const TDocumentoDaVenda doc = DocumentoDaVenda(d, dev.origem);
    // produto is what came back; produtoVendido and itemVendido are what the sale line held, and
    // the origin document is searched by these two. When the sale line is not found, the LEFT JOIN
    // brings zeros and the item gets no origin item.
    struct TLinha {
        int linhaVenda, produto, produtoVendido, itemVendido;
        Decimal qtd, preco;
    };
    std::vector<TLinha> linhas;
    // A line with nothing to return brings nothing back.
    LerUm(d.Conexao,
          QStringLiteral("SELECT COALESCE(D.FK_DEVOLUCAO_ITEM, 0), D.FK_PRODUTO, COALESCE(V.ID_PRODUTO, 0), COALESCE(V.ITEM, 0), "
                         "D.QTD, D.PRECO FROM DEVOLUCAO_DETALHE D LEFT JOIN VENDAS_DETALHE V ON V.CODIGO = D.FK_DEVOLUCAO_ITEM "
                         "WHERE D.FK_DEVOLUCAO = :K AND D.QTD > 0 ORDER BY D.ITEM, D.CODIGO"),
          [&](TConsulta& q) { q.Param("K").ComoInteiro(codigo); },
          [&](TConsulta& q) {
              for (; !q.Eof(); q.Proximo())
                  linhas.push_back({q.Campo(0).ComoInteiro(), q.Campo(1).ComoInteiro(), q.Campo(2).ComoInteiro(),
                                    q.Campo(3).ComoInteiro(), Dec(q.Campo(4)), Dec(q.Campo(5))});
          });
    int casadas = 0;
    for (const TLinha& l : linhas) {
        TItemOrigem item{l.produto, l.qtd, l.preco, l.linhaVenda > 0 ? TSerieProduto::SerieDoItemVenda(d, l.linhaVenda) : QString()};
        if (doc.Usavel() && l.produtoVendido > 0) item.itemRef = ItemDeOrigem(d, doc, l.produtoVendido, l.itemVendido);
        if (item.itemRef > 0) ++casadas;
        o.itens.push_back(item);
    }
    const QString numero = QString::number(codigo);
    if (doc.Usavel()) {
        o.chaveReferencia = doc.chave;
        const QString resumo = QStringLiteral("devolucao de venda %1 | venda %2 | chave da origem %3 | %4 de %5 linha(s) com o item de origem")
                                   .arg(numero)
                                   .arg(dev.origem)
                                   .arg(doc.chave)
                                   .arg(casadas)
                                   .arg(linhas.size());
        // The summary is built now and captured by value, because Importar calls this after the
        // function has returned and its locals are gone.
        o.aoConcluir = [resumo](const TCabecalhoNFe&) { LogInfo(kNFe, kEvento, resumo); };
    } else {
        // There is no key to write, so the references already in the note are left in place.
        o.soEssaReferencia = false;
        o.aoConcluir = [numero](const TCabecalhoNFe&) {
            LogAviso(kNFe, kEvento,
                     QStringLiteral("devolucao de venda %1 sem NF-e ou NFC-e autorizada na venda: a nota fica sem a referencia da origem")
                         .arg(numero));
        };
    }
    return o;
}

std::optional<TOrigemNFe> DaDevolucaoCompra(TDados& d, int codigo, TRecusaImportacao& recusa) {
    const TDevolucaoLida dev = LerDevolucao(
        d, QStringLiteral("SELECT COALESCE(FK_FORNECEDOR, 0), COALESCE(NUMERO_COMPRA, 0), COALESCE(FK_NFE, 0) FROM DEVOLUCA_COMPRA_M "
                          "WHERE CODIGO = :C AND SITUACAO = 'F' AND (FK_EMPRESA = :E OR FK_EMPRESA IS NULL)"),
        codigo);
    if (RecusarDevolucao(dev, QStringLiteral("Compra"), recusa)) return std::nullopt;
    TOrigemNFe o = NotaDeDevolucao(QString::fromUtf8("devolução de compra ") + QString::number(codigo), dev.pessoa, QStringLiteral("S"));
    // Goods going back are not paid for: payment NENHUM, means SEM PAGAMENTO.
    o.indPag = 3;
    o.tpPag = 15;
    int linhas = 0;
    // Selecting from the one-row RDB$DATABASE brings the line count and both states in a single
    // read and gives one row in any case, so the fields are read without testing for an empty
    // result.
    LerUm(d.Conexao,
          QStringLiteral("SELECT (SELECT COUNT(*) FROM DEVOLUCAO_COMPRA_D WHERE FK_DEVOLUCAO_COMPRA_M = :K), (SELECT UF FROM PESSOA "
                         "WHERE CODIGO = :F), (SELECT UF FROM EMPRESA WHERE CODIGO = :E) FROM RDB$DATABASE"),
          [&](TConsulta& q) {
              q.Param("K").ComoInteiro(codigo);
              q.Param("F").ComoInteiro(dev.pessoa);
              q.Param("E").ComoInteiro(d.idEmpresa);
          },
          [&](TConsulta& q) {
              linhas = q.Campo(0).ComoInteiro();
              const QString ufFornecedor = q.Campo(1).EhNulo() ? QString() : q.Campo(1).ComoTexto().trimmed();
              const QString ufEmpresa = q.Campo(2).EhNulo() ? QString() : q.Campo(2).ComoTexto().trimmed();
              // A CFOP starting with 5 is for operations within the state, one starting with 6 for
              // those with another state. Supplier RJ and company SP give 6202, SP and SP give
              // 5202; a supplier without a state counts as in-state.
              o.cfop = ufFornecedor.isEmpty() || ufFornecedor.compare(ufEmpresa, Qt::CaseInsensitive) == 0 ? 5202 : 6202;
          });
    QString chave;
    DevolucaoCompraNFe::CompraTemChave(d, dev.origem, chave);
    // The key's length decides, not the function's answer: 44 characters make it the note's sole
    // reference, anything else leaves the note's references alone.
    if (chave.size() == 44) o.chaveReferencia = chave;
    else o.soEssaReferencia = false;
    const QString numero = QString::number(codigo);
    // Shared by the two functions below. Each captures its own copy, so with a plain int the log
    // would still print 0 instead of the count the item writer stored.
    auto escritos = std::make_shared<int>(0);
    const int compra = dev.origem, fornecedor = dev.pessoa;
    // Stands in for CopiarItens with this source, so o.itens stays empty. A failure is logged and
    // thrown again: swallowing it would let Importar go on and confirm the note without its items.
    o.escreverItens = [=](TDados& dados, int nota) {
        LogPasso(kNFe, kEvento,
                 QStringLiteral("itens da devolucao de compra %1 pela rotina do Finalizar | NF-e (codigo) %2").arg(numero).arg(nota));
        try {
            return *escritos = DevolucaoCompraNFe::InserirItensNFeDevolucaoCompra(dados, nota, codigo, chave, fornecedor, compra);
        } catch (const std::exception& e) {
            LogErro(kNFe, kEvento, QStringLiteral("devolucao de compra %1 | itens nao gravados: %2").arg(numero, MensagemDaExcecao(e)));
            throw;
        }
    };
    o.aoConcluir = [=](const TCabecalhoNFe& cab) {
        LogInfo(kNFe, kEvento,
                QStringLiteral("devolucao de compra %1 | chave da origem %2 | %3 item(ns) de %4 linha(s) | desconto %5 | total %6")
                    .arg(numero, chave)
                    .arg(*escritos)
                    .arg(linhas)
                    .arg(Dinheiro(cab.DESCONTO), Dinheiro(cab.TOTAL)));
    };
    return o;
}

// ---------------------------------------------------------------- the write
namespace {
void GravarCabecalhoDaOrigem(TDados& d, TNotaNFe& nota, const TOrigemNFe& o) {
    TCabecalhoNFe& cab = nota.Cabecalho();
    // An unset or empty field leaves the note's value alone. The source's customer replaces the
    // note's, except with clienteSoSemCliente: a note already on customer 8 that imports an NFC-e
    // of customer 3 stays on 8.
    if (!(o.clienteSoSemCliente && cab.ID_CLIENTE > 0) && o.cliente > 0) cab.ID_CLIENTE = o.cliente;
    if (o.desconto) cab.DESCONTO = *o.desconto;
    if (!o.finalidade.isEmpty()) cab.FINALIDADE = o.finalidade;
    if (!o.movimento.isEmpty()) cab.MOVIMENTO = o.movimento;
    if (o.cfop) cab.CFOP = *o.cfop;
    if (o.indPag) cab.INDPAG = *o.indPag;
    nota.GravarCabecalho();
    // Comparing the states needs the customer settled above, so the CFOP is chosen after the first
    // save and takes a second one. An empty customer state counts as the company's own.
    if (o.cfopPorEstado) {
        const TContextoNFe& ctx = nota.Contexto();
        cab.CFOP = ctx.UFCliente.isEmpty() || ctx.UFCliente == ctx.UFEmpresa ? 5929 : 6929;
        nota.GravarCabecalho();
    }
    // The salesperson goes straight to the row. A source without one writes null, not 0, and so
    // clears whoever the note had.
    Executar(d.Conexao, QStringLiteral("UPDATE NFE_MASTER SET FK_VENDEDOR = :V WHERE CODIGO = :C"), [&](TConsulta& q) {
        o.vendedor > 0 ? q.Param("V").ComoInteiro(o.vendedor) : q.Param("V").Nulo();
        q.Param("C").ComoInteiro(cab.CODIGO);
    });
    if (o.tpPag)
        Executar(d.Conexao, QStringLiteral("UPDATE NFE_MASTER SET TPPAG = :T WHERE CODIGO = :C"), [&](TConsulta& q) {
            q.Param("T").ComoInteiro(*o.tpPag);
            q.Param("C").ComoInteiro(cab.CODIGO);
        });
    if (o.estoque == TEstoqueDaImportacao::Manter) return;
    const bool naOrigem = o.estoque == TEstoqueDaImportacao::FicaNaOrigem;
    Executar(d.Conexao, QStringLiteral("UPDATE NFE_MASTER SET GERA_ES = :G WHERE CODIGO = :C"), [&](TConsulta& q) {
        naOrigem ? q.Param("G").ComoTexto(QStringLiteral("N")) : q.Param("G").Nulo();
        q.Param("C").ComoInteiro(cab.CODIGO);
    });
    LogInfo(kNFe, kEvento, naOrigem ? QStringLiteral("estoque fica com a origem (GERA_ES = N)") : QStringLiteral("estoque baixa no Gravar"));
    // The update above went around the header object; its copy is made equal so that row and
    // object agree when the header is used again.
    cab.GERA_ES = naOrigem ? QStringLiteral("N") : QString();
}

// Each source item through the editor's own line rules; a return's line keeps
// its item in the sale's document.
void CopiarItens(TDados& d, TNotaNFe& nota, const TOrigemNFe& o) {
    for (const TItemOrigem& item : o.itens) {
        TLinhaNFe l = nota.NovaLinha();
        // The source's quantity and price are set after the product, so they prevail over whatever
        // the change of product puts in the line.
        nota.TrocarProduto(l, item.produto);
        l.QTD = item.qtd.ComEscala(3);
        l.PRECO = item.preco.ComEscala(3);
        // The source's own values are multiplied before any change of scale, rounded to cents,
        // then kept with three decimals: 1.333 x 2.99 = 3.98567 becomes 3.990.
        l.TOTAL = (item.qtd * item.preco).Arredondado(2).ComEscala(3);
        // No discount by line: the sources' discount belongs to the header, and Importar writes it
        // once the lines are in.
        l.DESCONTO = Decimal(0, 2);
        l.EVENDA = QStringLiteral("S");
        l.NUMERO_SERIE = item.serie.left(60);
        nota.GravarLinha(l, TEdicaoLinhaNFe{}, o.daVenda);
        // Written straight to the row, so it has to follow GravarLinha, when the line is stored
        // under l.CODIGO.
        if (item.itemRef > 0)
            Executar(d.Conexao, QStringLiteral("UPDATE NFE_DETALHE SET ITEM_REF = :R WHERE CODIGO = :C"), [&](TConsulta& q) {
                q.Param("R").ComoInteiro(item.itemRef);
                q.Param("C").ComoInteiro(l.CODIGO);
            });
    }
}

void Referenciar(TDados& d, int nota, const TOrigemNFe& o) {
    // Clearing comes before the key's size is tested, so a source with this mark and no full key
    // would leave the note without references. That is why the return readers drop the mark in
    // that case.
    if (o.soEssaReferencia)
        Executar(d.Conexao, QStringLiteral("DELETE FROM NFE_REFERENCIA WHERE FK_NFE = :NFE"),
                 [&](TConsulta& q) { q.Param("NFE").ComoInteiro(nota); });
    if (o.chaveReferencia.size() != 44) return;
    bool existe = false;
    LerUm(d.Conexao, QStringLiteral("SELECT COUNT(*) FROM NFE_REFERENCIA WHERE FK_NFE = :N AND REFERENCIA = :R"),
          [&](TConsulta& q) {
              q.Param("N").ComoInteiro(nota);
              q.Param("R").ComoTexto(o.chaveReferencia);
          },
          [&](TConsulta& q) { existe = q.Campo(0).ComoInteiro() > 0; });
    // Importing the same document into the note again keeps a single reference to it.
    if (!existe)
        Executar(d.Conexao, QStringLiteral("INSERT INTO NFE_REFERENCIA (CODIGO, FK_NFE, REFERENCIA) VALUES (:C, :N, :R)"),
                 [&](TConsulta& q) {
                     q.Param("C").ComoInteiro(static_cast<int>(d.CodigoNFe(QStringLiteral("NFE_REFERENCIA"))));
                     q.Param("N").ComoInteiro(nota);
                     q.Param("R").ComoTexto(o.chaveReferencia);
                 });
}
}  // namespace

namespace {
// Each order is taken for this note while still concluded and without another
// note: an order billed meanwhile (by its own parts billing or another note)
// stops the import instead of being billed twice.
void VincularOrdens(TDados& d, int nota, const TOrigemNFe& o) {
    for (int ordem : o.ordensDaNota) {
        const bool faturada = std::find(o.ordensFaturadas.begin(), o.ordensFaturadas.end(), ordem) != o.ordensFaturadas.end();
        // The conditions sit in the UPDATE itself, so checking the order and taking it are one
        // step and two terminals cannot both pass. An order already pointing to this same note is
        // accepted while its status is F. An order in the billed list gets status I, any other
        // keeps its own.
        TConsulta q(d.Conexao, QStringLiteral("UPDATE OS_MASTER SET FK_NFE = :N, SITUACAO = CASE WHEN :I = 1 THEN 'I' ELSE "
                                              "SITUACAO END WHERE CODIGO = :NUM AND TRIM(SITUACAO) = 'F' AND (FK_NFE IS NULL OR "
                                              "FK_NFE = 0 OR FK_NFE = :N2)"));
        q.Param("N").ComoInteiro(nota);
        q.Param("I").ComoInteiro(faturada ? 1 : 0);
        q.Param("NUM").ComoInteiro(ordem);
        q.Param("N2").ComoInteiro(nota);
        q.Executar();
        // Throwing here leaves Importar before Confirmar, so the header and lines already written
        // do not stay either.
        if (q.RegistrosAfetados() != 1)
            throw Excecao(QStringLiteral("Esta OS ja possui NF-e gerada: a O.S. ") + QString::number(ordem) +
                          QString::fromUtf8(" foi faturada em outra nota enquanto era importada. Nada foi importado."));
    }
}
}  // namespace

void Importar(TDados& d, TNotaNFe& nota, const TOrigemNFe& o) {
    LogPasso(kNFe, kEvento, o.descricao);
    // A new note takes its number first, as it does for its first line; the
    // import's write then starts from a stored note.
    if (nota.Inserindo()) nota.GravarCabecalho();
    try {
        // The unit lives inside the try so that, on an exception, it ends before the catch runs.
        // Recarregar then reads the note as the database has it, replacing the half-done import
        // held in memory.
        TUnidadeDeEscrita unidade(d.Transacao);
        GravarCabecalhoDaOrigem(d, nota, o);
        // The codes are copied first, because deleting while walking nota.Linhas() would change
        // the list under the loop.
        std::vector<int> antigas;
        for (const TLinhaNFe& l : nota.Linhas()) antigas.push_back(l.CODIGO);
        for (int codigo : antigas) nota.ExcluirLinha(codigo);
        const int codigo = nota.Cabecalho().CODIGO;
        // escreverItens takes over the lines and with them the discount: the discount update below
        // is skipped for it, since a purchase return's zero would erase what that routine left.
        if (o.escreverItens) o.escreverItens(d, codigo);
        else CopiarItens(d, nota, o);
        // The sources' discount, once the lines are in (the save spreads it over them).
        if (o.desconto && !o.escreverItens)
            Executar(d.Conexao, QStringLiteral("UPDATE NFE_MASTER SET DESCONTO = :D WHERE CODIGO = :C"), [&](TConsulta& q) {
                q.Param("D").ComoDecimal(o.desconto->Arredondado(2));
                q.Param("C").ComoInteiro(codigo);
            });
        Referenciar(d, codigo, o);
        VincularOrdens(d, codigo, o);
        unidade.Confirmar();
    } catch (...) {
        nota.Recarregar();
        throw;
    }
    nota.Recarregar();
    // Runs after the reload, so the function receives the header as stored. A failed import has
    // already thrown and logs no success.
    if (o.aoConcluir) o.aoConcluir(nota.Cabecalho());
}

void AbrirVendasFechadas(TConsulta& q, const TFiltroVendas& f) {
    const QString busca = f.busca.trimmed();
    // A blank search turns the column filters off. Column 0 is the sale's code, 2 the customer, 3
    // the register, 4 the salesperson and 5 a minimum total; any other leaves just company, status
    // and period. These numbers are the filter's own, not positions in the select list.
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
    // Each filter stands twice in the SQL, once to ask whether it is null and once to compare, so
    // both parameters are set together. With only the first null the filter would be off; with
    // only the second null nothing would match.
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
        // An amount that cannot be read takes a minimum far above ordinary sales, so the list
        // comes out empty instead of unfiltered. Typing 100 lists sales of 100.00 and up.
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
    // Cancelled lines are left out by the same test as in DasVendas, so the list shows the lines
    // an import would bring. The LEFT JOIN keeps an item whose product is no longer registered.
    q.DefinirSQL(QStringLiteral("SELECT I.ITEM, I.ID_PRODUTO, P.DESCRICAO, I.QTD, I.PRECO, I.TOTAL FROM VENDAS_DETALHE I LEFT JOIN "
                                "PRODUTO P ON P.CODIGO = I.ID_PRODUTO WHERE I.FKVENDA = :V AND COALESCE(I.SITUACAO, '') <> 'C' "
                                "ORDER BY I.ITEM"));
    q.Param("V").ComoInteiro(venda);
    q.Abrir();
}

void AbrirDocumentosFechados(TConsulta& q, TListaImportacao lista, const QDate& inicio, const QDate& fim) {
    q.Fechar();
    // Both queries give the same column names in the same order, with aliases on the OS_MASTER
    // side, so one reader can show either. BETWEEN includes both end dates.
    q.DefinirSQL(lista == TListaImportacao::Orcamentos
                     ? QStringLiteral("SELECT CODIGO, CAST('' AS VARCHAR(1)) AS X, DATA, CLIENTE, TOTAL FROM ORCAMENTO WHERE (DATA "
                                      "BETWEEN :INI AND :FIM) AND (SITUACAO = 'F') ORDER BY CODIGO")
                     : QStringLiteral("SELECT CODIGO, CAST('' AS VARCHAR(1)) AS X, DATA_INICIO AS DATA, NOME AS CLIENTE, TOTAL_GERAL "
                                      "AS TOTAL FROM OS_MASTER WHERE (DATA_INICIO BETWEEN :INI AND :FIM) AND (SITUACAO = 'F') "
                                      "ORDER BY CODIGO"));
    q.Param("INI").ComoData(inicio);
    q.Param("FIM").ComoData(fim);
    q.Abrir();
}

void AbrirPagamentosDaVenda(TConsulta& q, int venda) {
    q.Fechar();
    // Payment lines of value 0 stay out. The LEFT JOIN keeps a payment whose method is no longer
    // registered, with a null description.
    q.DefinirSQL(QStringLiteral("SELECT F.DESCRICAO, P.VALOR FROM VENDAS_FPG P LEFT JOIN FORMA_PAGAMENTO F ON F.CODIGO = P.ID_FORMA "
                                "WHERE P.VENDAS_MASTER = :V AND P.VALOR > 0 ORDER BY P.CODIGO"));
    q.Param("V").ComoInteiro(venda);
    q.Abrir();
}
}  // namespace ImportacaoNFe
