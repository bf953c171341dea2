/*
 * Turns a sale into a model 55 NF-e stored as an open note, and marks the sale once the note is
 * done. Three questions serve the caller beforehand: whether the client is identified, whether the
 * register is complete and whether the sale already has a document; GerarNFeDaVenda does not ask
 * them itself. It returns the sale's open note if there is one, otherwise it gathers sale,
 * company, client, payment and lines, takes a number and writes header and items together. The
 * steps share no state in memory: they meet through SITUACAO in NFE_MASTER and the flags in
 * VENDAS_MASTER.
 */
#include "checkout/NFeDaVenda.h"

#include "catalog/SerieProduto.h"
#include "checkout/FechamentoVenda.h"
#include "checkout/LeituraNFCeVenda.h"
#include "core/data/Dados.h"
#include "core/data/Formatacao.h"
#include "core/data/ItemKitFiscal.h"
#include "core/data/Validacao.h"
#include "core/log/Log.h"
#include "fiscal/nfe/CartaoNFCe.h"
#include "fiscal/nfe/NumeracaoFiscal.h"
#include "platform/base/Excecao.h"
#include "platform/base/Relogio.h"
#include "platform/db/Consulta.h"
#include "platform/fiscal/ChaveAcesso.h"
#include "pos/ConsultasPDV.h"
#include "pos/RegrasPagamento.h"
#include "schema/localcopy/ModoLocal.h"

#include <vector>

using LeituraNFCeVenda::Executar;
using LeituraNFCeVenda::LerUm;

namespace NFeDaVenda {
namespace {
const QString kFiscal = QStringLiteral("Fiscal");

// Drops punctuation, so "01310-100" and "01310100" compare alike.
QString Digitos(const QString& s) {
    QString r;
    for (QChar c : s)
        if (c.isDigit()) r += c;
    return r;
}
// A null amount counts as zero, so the sums below need no null checks.
Decimal Dec(const TCampo& c) { return c.EhNulo() ? Decimal() : c.ComoDecimal(); }

// The sale's header as the note needs it. Both flags are 'S' once a document of that kind was
// issued.
struct TVendaNFe {
    int codigo = 0, cliente = 0, usuario = 0, caixa = 0, vendedor = 0, empresa = 0;
    Decimal subtotal, desconto, acrescimo, troco;
    QString flagNFCe, flagNFe;
};
// Unlike the company and client readers below, this one throws when the row is missing, so a
// caller that gets a result has a real sale.
TVendaNFe LerVenda(TDados& d, int venda) {
    TVendaNFe v;
    LerUm(d.Conexao,
          QStringLiteral("SELECT CODIGO, ID_CLIENTE, FK_USUARIO, FK_CAIXA, FK_VENDEDOR, FKEMPRESA, SUBTOTAL, DESCONTO, ACRESCIMO, "
                         "TROCO, FLAG_NFCE, FLAG_NFE FROM VENDAS_MASTER WHERE CODIGO = :V"),
          [&](TConsulta& q) { q.Param("V").ComoInteiro(venda); },
          [&](TConsulta& q) {
              if (q.Vazia()) throw Excecao(QStringLiteral("Venda %1 nao encontrada.").arg(venda));
              v.codigo = venda;
              v.cliente = q.Campo(1).ComoInteiro();
              v.usuario = q.Campo(2).ComoInteiro();
              v.caixa = q.Campo(3).ComoInteiro();
              v.vendedor = q.Campo(4).ComoInteiro();
              v.empresa = q.Campo(5).ComoInteiro();
              v.subtotal = Dec(q.Campo(6));
              v.desconto = Dec(q.Campo(7));
              v.acrescimo = Dec(q.Campo(8));
              v.troco = Dec(q.Campo(9));
              v.flagNFCe = q.Campo(10).ComoTexto().trimmed();
              v.flagNFe = q.Campo(11).ComoTexto().trimmed();
          });
    return v;
}

// Gives 0 when the company has no parameters row. That matches no client, because
// ClienteIdentificadoParaNFe refuses codes up to 0 before comparing.
int ClientePadrao(TDados& d, int empresa) {
    int r = 0;
    LerUm(d.Conexao, QStringLiteral("SELECT CLIENTE_PADRAO FROM VENDAS_PARAMETROS WHERE EMPRESA = :E"),
          [&](TConsulta& q) { q.Param("E").ComoInteiro(empresa); },
          [&](TConsulta& q) { r = q.Vazia() ? 0 : q.Campo(0).ComoInteiro(); });
    return r;
}

// The company's defaults for the note. usarNumeroInicial asks for one restart of the numbering at
// numeroInicial, and GerarNFeDaVenda turns it off once used.
struct TEmpresaNFe {
    QString uf, serie;
    int cfop = 0, cfopExterno = 0, numeroInicial = 0;
    bool usarNumeroInicial = false;
};
TEmpresaNFe LerEmpresa(TDados& d, int empresa) {
    TEmpresaNFe e;
    LerUm(d.Conexao, QStringLiteral("SELECT UF, CFOP, CFOP_EXTERNO, NFE_SERIE, N_INICIAL_NFE, USAR_NUMERO_INICIAL FROM EMPRESA "
                                    "WHERE CODIGO = :E"),
          [&](TConsulta& q) { q.Param("E").ComoInteiro(empresa); },
          [&](TConsulta& q) {
              if (q.Vazia()) return;
              e.uf = q.Campo(0).ComoTexto().trimmed();
              e.cfop = q.Campo(1).ComoInteiro();
              e.cfopExterno = q.Campo(2).ComoInteiro();
              // A null series becomes empty and a zero becomes "0"; Numerar refuses both.
              e.serie = q.Campo(3).EhNulo() ? QString() : QString::number(q.Campo(3).ComoInteiro());
              e.numeroInicial = q.Campo(4).ComoInteiro();
              e.usarNumeroInicial = q.Campo(5).ComoTexto().trimmed() == QLatin1String("S");
          });
    return e;
}

struct TClienteNFe {
    QString uf, isento;
};
// A client that is not found leaves both texts empty. GerarNFeDaVenda then takes the sale as going
// to a final consumer and, if the company has a UF, to another state.
TClienteNFe LerCliente(TDados& d, int cliente) {
    TClienteNFe c;
    LerUm(d.Conexao, QStringLiteral("SELECT UF, ISENTO FROM PESSOA WHERE CODIGO = :C"),
          [&](TConsulta& q) { q.Param("C").ComoInteiro(cliente); },
          [&](TConsulta& q) {
              if (q.Vazia()) return;
              c.uf = q.Campo(0).ComoTexto().trimmed();
              c.isento = q.Campo(1).ComoTexto().trimmed();
          });
    return c;
}

// The number taken and its series. reiniciou tells GerarNFeDaVenda to switch the company's restart
// flag off.
struct TNumeracao {
    QString serie;
    int numero = 0;
    bool reiniciou = false;
};
// Picks the series and takes the next number of model 55 in one of three ways: the till's own
// series without the server, the company's normal sequence, or a restart at the initial number. An
// unset series is refused before the counter is touched.
TNumeracao Numerar(TDados& d, const TEmpresaNFe& e, int empresa) {
    TNumeracao n;
    TNumeracaoFiscal contador(d.Conexao);
    // Without the server the series belongs to this terminal, not to the company, and the counter
    // gets 1 as its initial number instead of the company's.
    if (TModoLocal::Ativo()) {
        n.serie = TModoLocal::SerieNFeSemServidor(d.Conexao, NomeDoTerminal(d)).trimmed();
        if (n.serie.isEmpty() || n.serie == QLatin1String("0"))
            throw Excecao(QString::fromUtf8("Sem o servidor, este caixa não tem série de NF-e. Emita a NFC-e com o CPF ou o CNPJ do "
                                            "cliente, ou espere o servidor voltar.\r\n\r\nPara o caixa emitir NF-e na próxima "
                                            "queda, escolha a série dele sem o servidor na Central de Configurações, em Este "
                                            "computador, com o servidor no ar."));
        n.numero = contador.ProximoNumeroFiscal(QStringLiteral("55"), empresa, n.serie, 1, false);
    } else {
        n.serie = e.serie;
        if (n.serie.isEmpty() || n.serie == QLatin1String("0"))
            throw Excecao(QString::fromUtf8("Configure a Série da NF-e em Configurações > Central de Configurações > Documentos "
                                            "fiscais > NF-e antes de emitir NF-e pelo PDV."));
        // The normal sequence: the initial number is passed along, but no restart is asked for.
        if (!e.usarNumeroInicial) {
            n.numero = contador.ProximoNumeroFiscal(QStringLiteral("55"), empresa, n.serie, e.numeroInicial, false);
        } else {
            // A restart at a number already used in this company and series would repeat it, so
            // the table is searched first. With initial number 500 and a note 500 in series 1, the
            // user must choose another.
            int existe = 0;
            LerUm(d.Conexao, QStringLiteral("SELECT COUNT(*) qtd FROM NFE_MASTER WHERE SERIE=:S AND FKEMPRESA=:E AND NUMERO=:N"),
                  [&](TConsulta& q) {
                      q.Param("S").ComoTexto(n.serie);
                      q.Param("E").ComoInteiro(empresa);
                      q.Param("N").ComoInteiro(e.numeroInicial);
                  },
                  [&](TConsulta& q) { existe = q.Campo(0).ComoInteiro(); });
            if (existe > 0)
                throw Excecao(QStringLiteral("O Numero Inicial da NFe (%1) ja existe na serie %2. Ajuste o Numero Inicial antes de "
                                             "reiniciar.").arg(e.numeroInicial).arg(n.serie));
            // The only call that passes true, which goes together with reiniciou.
            n.numero = contador.ProximoNumeroFiscal(QStringLiteral("55"), empresa, n.serie, e.numeroInicial, true);
            n.reiniciou = true;
        }
    }
    // The note never gets a number below 1, whatever the counter answered.
    if (n.numero < 1) n.numero = 1;
    return n;
}

// The card data of the note from the sale's largest payment line.
struct TPagamentoNFe {
    // These defaults stay when the sale has no payment above zero. The last two remain 0 for a
    // payment that is not by card.
    int tpPag = 1, tpIntegra = 0, tpBandeira = 0;
    QString cnpjCartao, autorizacao;
};
// One payment stands for the whole sale: with 30.00 in cash and 70.00 by card, the card line is
// read and the cash is left out. The remaining fields are worked out only when that line is a
// card.
TPagamentoNFe PagamentoDaNota(TDados& d, int venda) {
    TPagamentoNFe p;
    LerUm(d.Conexao,
          QStringLiteral("SELECT FIRST 1   vfpg.TIPO, vfpg.FEZ_TEF, vfpg.TEF_MODALIDADE, vfpg.CODIGOPAGAMENTOPIX,   "
                         "coalesce(fpg.USA_CREDITO_CLIENTE, 'N') AS USA_CREDITO_CLIENTE,   vfpg.REDECNPJ, vfpg.CODIGOAUTORIZACAO,   "
                         "vfpg.BANDEIRA FROM VENDAS_FPG vfpg LEFT JOIN FORMA_PAGAMENTO fpg ON fpg.CODIGO = vfpg.ID_FORMA WHERE "
                         "vfpg.VENDAS_MASTER = :V AND vfpg.VALOR > 0 ORDER BY vfpg.VALOR DESC"),
          [&](TConsulta& q) { q.Param("V").ComoInteiro(venda); },
          [&](TConsulta& q) {
              if (q.Vazia()) return;
              const QString tipo = q.Campo(0).ComoTexto().trimmed();
              const bool tef = q.Campo(1).ComoTexto().trimmed() == QLatin1String("S");
              const int modalidade = TipoCartaoTEF(q.Campo(2).ComoTexto());
              const bool pix = !q.Campo(3).ComoTexto().trimmed().isEmpty();
              const bool credito = q.Campo(4).ComoTexto().trimmed() == QLatin1String("S");
              p.tpPag = TPagDoPagamento(tipo, tef, modalidade, credito, pix);
              // In the NF-e table 3 is credit card and 4 is debit card; other means carry no
              // acquirer, brand or authorisation.
              if (p.tpPag != 3 && p.tpPag != 4) return;
              // 1 means a payment integrated with the till and 2 one that is not. The condition
              // covers both tests: TEF, or a payment type that starts with 'A'.
              p.tpIntegra = tef || tipo.toUpper().startsWith(QLatin1Char('A')) ? 1 : 2;
              const QString bandeira = q.Campo(7).ComoTexto().trimmed();
              p.tpBandeira = CartaoNFCe::DeduzirBandeiraNFCe(bandeira).toInt();
              p.cnpjCartao = SoAlfanumericoMaiusculo(q.Campo(5).ComoTexto());
              // The CNPJ recorded with the payment comes first; the one deduced from the brand
              // only fills a blank.
              if (p.cnpjCartao.isEmpty()) p.cnpjCartao = CartaoNFCe::DeduzirCNPJPorBandeiraNFCe(bandeira);
              p.autorizacao = q.Campo(6).ComoTexto().trimmed();
              // With no authorisation code on the payment, the sale's code fills the field, so a
              // card payment never leaves it blank.
              if (p.autorizacao.isEmpty()) p.autorizacao = QString::number(venda);
          });
    return p;
}

// Writes the note's row as open: SITUACAO '1' is what NotaAbertaDaVenda looks for afterwards. It
// must run inside the caller's write, before the items that refer to it.
void InserirCabecalho(TDados& d, int nota, const TVendaNFe& v, const TNumeracao& n, int cfop, const QString& consumidorFinal,
                      const TPagamentoNFe& p) {
    // The clock is read once, so the issue and exit dates and times agree even around midnight.
    const QDateTime agora = Relogio::Agora();
    Executar(d.Conexao,
             QStringLiteral("INSERT INTO NFE_MASTER (CODIGO, NUMERO, SERIE, MODELO, DATA_EMISSAO, DATA_SAIDA, HORA_EMISSAO, HORA_SAIDA, "
                            "ID_CLIENTE, FK_USUARIO, FK_CAIXA, FK_VENDEDOR, FKEMPRESA, FKVENDA, TIPO_FRETE, FINALIDADE, "
                            "CONSUMIDOR_FINAL, MOVIMENTO, INDPAG, TPPAG, TPINTEGRA, TPBANDEIRA, CNPJ_CARTAO, NUMERO_AUTORIZACAO, CFOP, "
                            "CNF, FRETE, SEGURO, DESPESAS, OUTROS, DESCONTO, SUBTOTAL, TOTAL, TROCO, SITUACAO, FLAG, TIPO_EMISSAO) "
                            "VALUES (:C, :N, :S, '55', :D, :D2, :H, :H2, :CLI, :U, :CX, :VEN, :E, :V, '1', '0', :CF, 'S', 0, :TP, "
                            ":TI, :TB, :CC, :NA, :CFOP, :CNF, 0, 0, 0, :O, :DE, :SUB, :TOT, :TR, '1', 'S', '0')"),
             [&](TConsulta& q) {
                 q.Param("C").ComoInteiro(nota);
                 q.Param("N").ComoInteiro(n.numero);
                 q.Param("S").ComoTexto(n.serie);
                 q.Param("D").ComoData(agora.date());
                 q.Param("D2").ComoData(agora.date());
                 q.Param("H") = agora.time();
                 q.Param("H2") = agora.time();
                 q.Param("CLI").ComoInteiro(v.cliente);
                 q.Param("U").ComoInteiro(v.usuario);
                 q.Param("CX").ComoInteiro(v.caixa);
                 q.Param("VEN").ComoInteiro(v.vendedor);
                 q.Param("E").ComoInteiro(v.empresa);
                 q.Param("V").ComoInteiro(v.codigo);
                 q.Param("CF").ComoTexto(consumidorFinal);
                 q.Param("TP").ComoInteiro(p.tpPag);
                 q.Param("TI").ComoInteiro(p.tpIntegra);
                 q.Param("TB").ComoInteiro(p.tpBandeira);
                 q.Param("CC").ComoTexto(p.cnpjCartao);
                 q.Param("NA").ComoTexto(p.autorizacao);
                 q.Param("CFOP").ComoInteiro(cfop);
                 // The numeric code is derived from the note's number, so it must be bound after
                 // numbering, never from the sale.
                 q.Param("CNF").ComoTexto(ChaveAcesso::CodigoNumerico(n.numero));
                 q.Param("O").ComoDecimal(v.acrescimo);
                 q.Param("DE").ComoDecimal(v.desconto);
                 q.Param("SUB").ComoDecimal(v.subtotal);
                 // Subtotal 100.00 less discount 10.00 plus surcharge 2.50 gives 92.50. The
                 // surcharge also goes to OUTROS, and the change is stored apart without entering
                 // the total.
                 q.Param("TOT").ComoDecimal((v.subtotal - v.desconto + v.acrescimo).Arredondado(4));
                 q.Param("TR").ComoDecimal(v.troco);
             });
}

// One row of the note: a sale item, or a component of a kit split for fiscal documents.
struct TLinhaNFe {
    // LinhasDaVenda fills this struct by position, so moving a field here shifts values there, and
    // the compiler won't object between fields of the same type. Zero in lote or grade means none.
    int itemVenda = 0, produto = 0, lote = 0, grade = 0;
    Decimal qtd, preco, valor, desconto, outros;
    // Used only in the message about a missing product; the description written to the note comes
    // from the register.
    QString descricao;
    // A component carries no lot, grade or serial number, since those were recorded for the kit
    // that was sold.
    bool componente = false;
};

// Reads the sold items first and then splits the kits, so the queries for kits run after the item
// query is closed. The order of sale is kept, with a kit's components standing in the kit's place.
std::vector<TLinhaNFe> LinhasDaVenda(TDados& d, int venda) {
    std::vector<TLinhaNFe> vendidos;
    {
        // IS DISTINCT FROM also keeps lines whose SITUACAO is null; a plain <> would drop them.
        TConsulta q(d.Conexao, QStringLiteral("SELECT I.CODIGO, I.ID_PRODUTO, I.QTD, I.PRECO, I.VALOR_ITEM, I.VDESCONTO, I.ACRESCIMO, "
                                              "I.FK_LOTE, I.FK_GRADE, P.DESCRICAO FROM VENDAS_DETALHE I LEFT JOIN PRODUTO P ON "
                                              "P.CODIGO = I.ID_PRODUTO WHERE I.FKVENDA = :V AND I.SITUACAO IS DISTINCT FROM 'C' "
                                              "ORDER BY I.ITEM"));
        q.Param("V").ComoInteiro(venda);
        q.Abrir();
        // A cancelled line ('C') was not sold: it never reaches the note.
        for (; !q.Eof(); q.Proximo())
            vendidos.push_back({q.Campo(0).ComoInteiro(), q.Campo(1).ComoInteiro(), q.Campo(7).ComoInteiro(),
                                q.Campo(8).ComoInteiro(), Dec(q.Campo(2)), Dec(q.Campo(3)), Dec(q.Campo(4)), Dec(q.Campo(5)),
                                Dec(q.Campo(6)), q.Campo(9).ComoTexto().trimmed(), false});
    }
    // Thrown before GerarNFeDaVenda takes a number, so an empty sale uses none.
    if (vendidos.empty()) throw Excecao(QString::fromUtf8("Não há itens na venda para importar para a NFe."));
    std::vector<TLinhaNFe> linhas;
    for (const TLinhaNFe& it : vendidos) {
        if (!DeveExplodirKitFiscal(d, it.produto)) {
            linhas.push_back(it);
            continue;
        }
        // The kit's value, discount and surcharge are handed over so that they can be shared among
        // its components.
        const TItensKitFiscal partes = ExplodirKitFiscal(d, it.itemVenda, it.produto, it.valor, it.desconto, it.outros);
        // A kit that yields no components goes on the note as the single line that was sold, so
        // its value is not lost.
        if (partes.empty()) {
            linhas.push_back(it);
            continue;
        }
        // Each component keeps the code of the sale item it came from and the kit's description,
        // but has its own product, quantity and amounts.
        for (const TItemKitFiscal& k : partes)
            linhas.push_back({it.itemVenda, k.ID_PRODUTO, 0, 0, k.QTD, k.PRECO, k.VALOR_ITEM, k.VDESCONTO, k.ACRESCIMO,
                              it.descricao, true});
    }
    return linhas;
}

// Writes one line: tax codes, rates, unit and description come from the product as registered now,
// while quantity, price and amounts come from the sale.
void InserirItem(TDados& d, int nota, int numeroItem, const TLinhaNFe& l, bool mesmoEstado) {
    TConsulta p(d.Conexao, QStringLiteral("SELECT CODBARRA, NCM, CEST, CFOP, CFOP_EXTERNO, CSTICMS, CSOSN, CSTS, CSTIPI, ALIQ_IPI, "
                                          "TIPO, UNIDADE, ALIQ_ICM, ALIQ_PIS, ALIQ_COF, DESCRICAO, PST_RET, VICMS_SUBSTITUTO "
                                          "FROM PRODUTO WHERE CODIGO = :P"));
    p.Param("P").ComoInteiro(l.produto);
    p.Abrir();
    // The exception leaves through the caller's write, so one missing product stops the whole
    // note.
    if (p.Vazia())
        throw Excecao(QStringLiteral("Produto codigo %1 (\"%2\") nao esta mais cadastrado. Edite ou exclua o item antes de emitir "
                                     "a NFe.").arg(l.produto).arg(l.descricao));
    auto t = [&](int i) { return p.Campo(i).ComoTexto().trimmed(); };
    // The CFOP is looked for in steps, with "0" counting as blank: the external one for another
    // state, then the product's internal one, then 5102. Within the state the external one is
    // never looked at.
    QString cfop = mesmoEstado ? t(3) : t(4);
    if (!mesmoEstado && (cfop.isEmpty() || cfop == QLatin1String("0"))) cfop = t(3);
    if (cfop.isEmpty() || cfop == QLatin1String("0")) cfop = QStringLiteral("5102");
    const QString tipo = t(10).left(1).toUpper();
    Executar(d.Conexao,
             QStringLiteral("INSERT INTO NFE_DETALHE (CODIGO, FKNFE, ITEM, ID_PRODUTO, COD_BARRA, NCM, CEST, CFOP, CST, CSOSN, CST_PIS, "
                            "CST_COFINS, CST_IPI, ALIQ_IPI, TIPO, UNIDADE, QTD, PRECO, TOTAL, DESCONTO, OUTROS, ALIQ_ICMS, "
                            "ALIQ_PIS_ICMS, ALIQ_COFINS_ICMS, PST_RET, VICMS_SUBSTITUTO, SITUACAO, FLAG, DESCRICAO, FK_LOTE, "
                            "FK_GRADE, NUMERO_SERIE) VALUES (:C, :N, :I, :P, :CB, :NCM, :CEST, :CFOP, :CST, :CSOSN, :CP, :CC, "
                            ":CI, :AI, :T, :U, :Q, :PR, :TOT, :DE, :O, :AICMS, :APIS, :ACOF, :PST, :VICMS, '1', 'S', :DESC, :L, "
                            ":G, :NS)"),
             [&](TConsulta& q) {
                 // Each item takes its own code from the NFE_DETALHE sequence.
                 q.Param("C").ComoInteiro(static_cast<int>(d.CodigoNFe(QStringLiteral("NFE_DETALHE"))));
                 q.Param("N").ComoInteiro(nota);
                 q.Param("I").ComoInteiro(numeroItem);
                 q.Param("P").ComoInteiro(l.produto);
                 q.Param("CB").ComoTexto(t(0).left(14));
                 q.Param("NCM").ComoTexto(t(1).left(10));
                 q.Param("CEST").ComoTexto(t(2).left(8));
                 q.Param("CFOP").ComoTexto(cfop.left(4));
                 q.Param("CST").ComoTexto(t(5).left(3));
                 q.Param("CSOSN").ComoTexto(t(6).left(4));
                 q.Param("CP").ComoTexto(t(7).left(2));
                 // The product has one CSTS, so PIS and COFINS get the same code.
                 q.Param("CC").ComoTexto(t(7).left(2));
                 q.Param("CI").ComoTexto(t(8).left(2));
                 q.Param("AI").ComoDecimal(Dec(p.Campo(9)));
                 // Only the first letter is kept, in upper case, and a blank type becomes "P".
                 q.Param("T").ComoTexto(tipo.isEmpty() ? QStringLiteral("P") : tipo);
                 q.Param("U").ComoTexto(t(11).left(3));
                 q.Param("Q").ComoDecimal(l.qtd);
                 q.Param("PR").ComoDecimal(l.preco);
                 q.Param("TOT").ComoDecimal(l.valor);
                 q.Param("DE").ComoDecimal(l.desconto);
                 q.Param("O").ComoDecimal(l.outros);
                 q.Param("AICMS").ComoDecimal(Dec(p.Campo(12)));
                 q.Param("APIS").ComoDecimal(Dec(p.Campo(13)));
                 q.Param("ACOF").ComoDecimal(Dec(p.Campo(14)));
                 q.Param("PST").ComoDecimal(Dec(p.Campo(16)));
                 // The register holds this amount per unit: 1.25 for 3 units is written as 3.75.
                 q.Param("VICMS").ComoDecimal((Dec(p.Campo(17)) * l.qtd).Arredondado(2));
                 q.Param("DESC").ComoTexto(t(15).left(100));
                 // No lot or grade is written as null rather than 0, which would read as a
                 // reference to a row with code 0.
                 if (!l.componente && l.lote > 0) q.Param("L").ComoInteiro(l.lote);
                 else q.Param("L").Nulo();
                 if (!l.componente && l.grade > 0) q.Param("G").ComoInteiro(l.grade);
                 else q.Param("G").Nulo();
                 // The serial number is looked up by the sale item, which for a component is the
                 // kit's, so components skip the search.
                 const QString serie = l.componente ? QString() : TSerieProduto::SerieDoItemVenda(d, l.itemVenda);
                 if (serie.isEmpty()) q.Param("NS").Nulo();
                 else q.Param("NS").ComoTexto(serie.left(60));
             });
}
}  // namespace

// Answers yes only for a registered client, other than the company's default one, whose document
// passes its check digits. It never throws: a missing sale or a failed query also answers no.
bool ClienteIdentificadoParaNFe(TDados& d, int venda) {
    try {
        const TVendaNFe v = LerVenda(d, venda);
        // The default client stands for an unnamed buyer, so it does not identify anybody even if
        // it has a document.
        if (v.cliente <= 0 || v.cliente == ClientePadrao(d, v.empresa)) return false;
        QString cnpj;
        bool achou = false;
        LerUm(d.Conexao, QStringLiteral("SELECT CNPJ FROM PESSOA WHERE CODIGO = :C"),
              [&](TConsulta& q) { q.Param("C").ComoInteiro(v.cliente); },
              [&](TConsulta& q) {
                  achou = !q.Vazia();
                  if (achou) cnpj = Digitos(q.Campo(0).ComoTexto());
              });
        if (!achou) return false;
        // The count of digits chooses the check: "123.456.789-09" leaves 11 and is tested as a
        // CPF, 14 as a CNPJ, and any other length is refused.
        if (cnpj.size() == 14) return CnpjValido(cnpj);
        if (cnpj.size() == 11) return CpfValido(cnpj);
        return false;
    } catch (const std::exception&) {
        return false;
    }
}

// Gathers every missing item into faltas, one per line, so the user can correct them in one go.
// The answer is true only when faltas ends empty. A missing sale throws here, unlike in
// ClienteIdentificadoParaNFe.
bool CadastroCompletoParaNFe(TDados& d, int venda, QString& faltas) {
    faltas.clear();
    const TVendaNFe v = LerVenda(d, venda);
    bool achou = false;
    LerUm(d.Conexao,
          QStringLiteral("SELECT IE, ISENTO, ENDERECO, NUMERO, BAIRRO, CEP, MUNICIPIO, UF,        CODMUN, EMAIL1 FROM PESSOA WHERE "
                         "CODIGO=:ID"),
          [&](TConsulta& q) { q.Param("ID").ComoInteiro(v.cliente); },
          [&](TConsulta& q) {
              achou = !q.Vazia();
              if (!achou) return;
              auto t = [&](int i) { return q.Campo(i).ComoTexto().trimmed(); };
              auto falta = [&](bool cond, const char* texto) {
                  if (cond) faltas += QString::fromUtf8(texto) + QStringLiteral("\r\n");
              };
              // A blank state registration is a fault only when ISENTO is "0"; any other value,
              // blank included, lets it pass.
              falta(t(0).isEmpty() && t(1) == QLatin1String("0"), "• Inscrição Estadual obrigatória ou marcar cliente como ISENTO");
              falta(t(2).isEmpty(), "• Endereço obrigatório");
              falta(t(3).isEmpty(), "• Número do endereço obrigatório");
              falta(t(4).isEmpty(), "• Bairro obrigatório");
              // Punctuation is ignored: "01310-100" has its 8 digits and passes.
              falta(Digitos(t(5)).size() != 8, "• CEP inválido (deve ter 8 dígitos)");
              falta(t(6).isEmpty(), "• Município obrigatório");
              falta(t(7).size() != 2, "• UF obrigatória");
              falta(t(8).isEmpty() || t(8) == QLatin1String("0"), "• Código IBGE do município obrigatório");
          });
    // Without a client row no field was tested and faltas would be empty, which reads as complete;
    // this branch prevents that.
    if (!achou) {
        faltas = QString::fromUtf8("Cliente não encontrado no cadastro.");
        return false;
    }
    return faltas.isEmpty();
}

// An empty text means the sale may still get an NF-e. A note that is only open does not block
// here, since FLAG_NFE is set later by MarcarVendaComNFe.
QString DocumentoJaEmitido(TDados& d, int venda) {
    const TVendaNFe v = LerVenda(d, venda);
    if (v.flagNFCe == QLatin1String("S"))
        return QString::fromUtf8("Esta venda já possui NFCe emitida.\r\nNão é possível emitir NFe para a mesma venda.");
    if (v.flagNFe == QLatin1String("S")) return QString::fromUtf8("Esta venda já possui NFe emitida.");
    return {};
}

// Gives the newest open note, or 0 when there is none. Once SITUACAO leaves '1' the note is no
// longer found here, and GerarNFeDaVenda would build a new one.
int NotaAbertaDaVenda(TDados& d, int venda) {
    int nota = 0;
    LerUm(d.Conexao,
          QStringLiteral("SELECT FIRST 1 CODIGO FROM NFE_MASTER WHERE FKVENDA = :V AND MODELO = '55' AND SITUACAO = '1' "
                         "ORDER BY CODIGO DESC"),
          [&](TConsulta& q) { q.Param("V").ComoInteiro(venda); },
          [&](TConsulta& q) { nota = q.Vazia() ? 0 : q.Campo(0).ComoInteiro(); });
    return nota;
}

// Returns the code of the sale's open note, creating it if needed. It throws when the payments,
// the sale, the items, the series or a product don't allow a note.
int GerarNFeDaVenda(TDados& d, int venda) {
    // The note an earlier F7 left open is the sale's note: reviewing it again
    // never takes a second number.
    if (const int aberta = NotaAbertaDaVenda(d, venda); aberta > 0) {
        LogInfo(kFiscal, QStringLiteral("NF-e aberta da venda reaberta"), QStringLiteral("venda %1 | nota %2").arg(venda).arg(aberta));
        return aberta;
    }
    // An open note is returned without this check; only a new one has its payments tested.
    if (const QString bloqueio = ValidarPagamentosDaNota(d.Conexao, venda); !bloqueio.isEmpty()) throw Excecao(bloqueio);
    const TVendaNFe v = LerVenda(d, venda);
    const TEmpresaNFe e = LerEmpresa(d, v.empresa);
    const TClienteNFe cli = LerCliente(d, v.cliente);
    const bool mesmoEstado = cli.uf == e.uf;
    // This is the CFOP of the header, from the company's settings; each item finds its own from
    // its product in InserirItem.
    int cfop = mesmoEstado ? e.cfop : e.cfopExterno;
    if (cfop <= 0) cfop = 5102;
    // Only ISENTO "0" makes the buyer a non-final consumer; a blank value counts as final.
    const QString consumidorFinal = cli.isento == QLatin1String("0") ? QStringLiteral("N") : QStringLiteral("S");
    const TPagamentoNFe pagamento = PagamentoDaNota(d, venda);
    // The lines are read before the number is taken, so a sale with nothing to invoice does not
    // use one up.
    const std::vector<TLinhaNFe> linhas = LinhasDaVenda(d, venda);
    const TNumeracao n = Numerar(d, e, v.empresa);
    int nota = 0;
    // Header, items and the company's flag go in one write, so a note is not left with part of its
    // items. The header comes first because the items carry its code.
    d.GravarAtomico(QStringLiteral("NF-e da venda %1").arg(venda), [&] {
        nota = static_cast<int>(d.CodigoNFe(QStringLiteral("NFE_MASTER")));
        InserirCabecalho(d, nota, v, n, cfop, consumidorFinal, pagamento);
        // Numbering runs over the split lines: one plain item followed by a kit of three
        // components gives items 1 to 4.
        int numeroItem = 0;
        for (const TLinhaNFe& l : linhas) InserirItem(d, nota, ++numeroItem, l, mesmoEstado);
        // The restart flag is cleared in the same write as the note that used it. Left on, the
        // next sale would ask for the same initial number and be refused.
        if (n.reiniciou)
            Executar(d.Conexao, QStringLiteral("UPDATE EMPRESA SET USAR_NUMERO_INICIAL = 'N' WHERE CODIGO = :E"),
                     [&](TConsulta& q) { q.Param("E").ComoInteiro(v.empresa); });
    });
    LogInfo(kFiscal, QStringLiteral("NF-e gerada da venda"),
            QStringLiteral("venda %1 | nota %2 | numero %3 serie %4 | %5 itens")
                .arg(venda)
                .arg(nota)
                .arg(n.numero)
                .arg(n.serie)
                .arg(linhas.size()));
    return nota;
}

// True for the two situations that count as finished, '2' and '7'. A note that does not exist
// gives an empty situation and so false.
bool NotaConcluida(TDados& d, int nota) {
    QString situacao;
    LerUm(d.Conexao, QStringLiteral("SELECT SITUACAO FROM NFE_MASTER WHERE CODIGO=:C"),
          [&](TConsulta& q) { q.Param("C").ComoInteiro(nota); },
          [&](TConsulta& q) { situacao = q.Vazia() ? QString() : q.Campo(0).ComoTexto().trimmed(); });
    return situacao == QLatin1String("2") || situacao == QLatin1String("7");
}

// Links the sale to its note and closes it in one write, so the sale is not closed without the
// link. It does not look at the note's situation; that is the question NotaConcluida answers.
// FLAG_NFE 'S' is what DocumentoJaEmitido reads from then on.
void MarcarVendaComNFe(TDados& d, int venda, int nota) {
    d.GravarAtomico(QStringLiteral("venda %1 com NF-e").arg(venda), [&] {
        Executar(d.Conexao, QStringLiteral("UPDATE VENDAS_MASTER SET FLAG_NFE = 'S', FK_NFE = :N WHERE CODIGO = :V"),
                 [&](TConsulta& q) {
                     q.Param("N").ComoInteiro(nota);
                     q.Param("V").ComoInteiro(venda);
                 });
        FecharVendaMaster(d, venda, QStringLiteral("S"));
    });
}
}  // namespace NFeDaVenda
