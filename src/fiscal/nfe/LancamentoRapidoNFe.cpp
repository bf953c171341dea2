/*
 * Quick entry of a product on an NF-e: text typed as "quantity*term" is split, the term is
 * searched by description or by code, and the chosen product is priced, checked and stored as a
 * line. The searches return plain TProdutoBuscaNFe rows, and the later steps work from the prices
 * and stock in that row rather than reading the product again. ConferirLancamentoRapido only
 * answers whether the entry is accepted; LancarItemRapido repeats none of its range, discount or
 * stock checks, so it must run after an acceptance. Both the check and the displayed price go
 * through PrecoParaQuantidade, which keeps them in agreement.
 */
#include "fiscal/nfe/LancamentoRapidoNFe.h"

#include "catalog/DMEstoque.h"
#include "catalog/PrecoVenda.h"
#include "catalog/SerieProduto.h"
#include "core/data/Dados.h"
#include "core/log/Log.h"
#include "fiscal/nfe/NotaNFe.h"
#include "fiscal/rules/RegrasFiscais.h"
#include "platform/base/Excecao.h"
#include "platform/base/Relogio.h"
#include "platform/db/Consulta.h"

namespace {
const QString kNFe = QStringLiteral("NFe");

// The drop-down list's columns; the two searches add their own condition and
// order after the company's active products.
QString SQLBaseBuscaProduto(const TConfigLancamentoNFe& cfg) {
    // The statement ends inside its where clause, so whatever is appended must start with "and",
    // and both searches must bind EMP.
    return QStringLiteral(
               "select PRO.CODIGO, PRO.DESCRICAO, PRO.CODBARRA, PRO.REFERENCIA, PRO.PR_VENDA, PRO.PRECO_ATACADO, "
               "PRO.QTD_ATACADO, PRO.QTD_ATUAL, PRO.QTD_FISCAL, PRO.UNIDADE, PRO.E_MEDIO, PRO.LOCALIZACAO, "
               "PRO.PRECO_PROMO_VAREJO, PRO.PRECO_PROMO_ATACADO, PRO.DESCONTO, PRO.INICIO_PROMOCAO, "
               "PRO.FIM_PROMOCAO, PRO.SERVICO from PRODUTO PRO where (PRO.EMPRESA = :EMP) and (PRO.ATIVO = 'S')") +
           (cfg.SomenteComEstoque ? QStringLiteral(" and (PRO.QTD_ATUAL > 0)") : QString());
}

// Runs a search whose parameters are already bound and copies at most kLinhasDaBuscaNFe rows, so a
// short term cannot load the whole catalogue. VIRTUAL_PRECO starts as the plain sale price and
// stays so until CalcularPrecoVirtual runs.
std::vector<TProdutoBuscaNFe> Ler(TConsulta& q) {
    q.SobDemanda = true;
    q.Pacote = kLinhasDaBuscaNFe;
    q.Abrir();
    std::vector<TProdutoBuscaNFe> linhas;
    for (q.Primeiro(); !q.Eof() && int(linhas.size()) < kLinhasDaBuscaNFe; q.Proximo()) {
        TProdutoBuscaNFe p;
        p.CODIGO = q.Campo("CODIGO").ComoInteiro();
        p.DESCRICAO = q.Campo("DESCRICAO").ComoTexto().trimmed();
        p.CODBARRA = q.Campo("CODBARRA").ComoTexto().trimmed();
        p.REFERENCIA = q.Campo("REFERENCIA").ComoTexto().trimmed();
        p.UNIDADE = q.Campo("UNIDADE").ComoTexto().trimmed();
        p.LOCALIZACAO = q.Campo("LOCALIZACAO").ComoTexto().trimmed();
        p.SERVICO = q.Campo("SERVICO").ComoTexto().trimmed();
        p.PR_VENDA = q.Campo("PR_VENDA").ComoDecimal();
        p.PRECO_ATACADO = q.Campo("PRECO_ATACADO").ComoDecimal();
        p.QTD_ATACADO = q.Campo("QTD_ATACADO").ComoDecimal();
        p.QTD_ATUAL = q.Campo("QTD_ATUAL").ComoDecimal();
        p.QTD_FISCAL = q.Campo("QTD_FISCAL").ComoDecimal();
        p.E_MEDIO = q.Campo("E_MEDIO").ComoDecimal();
        p.PRECO_PROMO_VAREJO = q.Campo("PRECO_PROMO_VAREJO").ComoDecimal();
        p.PRECO_PROMO_ATACADO = q.Campo("PRECO_PROMO_ATACADO").ComoDecimal();
        p.DESCONTO = q.Campo("DESCONTO").ComoDecimal();
        p.INICIO_PROMOCAO = q.Campo("INICIO_PROMOCAO").ComoData();
        p.FIM_PROMOCAO = q.Campo("FIM_PROMOCAO").ComoData();
        p.VIRTUAL_PRECO = p.PR_VENDA;
        linhas.push_back(p);
    }
    q.Fechar();
    return linhas;
}

QString Flag(TConsulta& q, const char* coluna) { return q.Campo(QLatin1String(coluna)).ComoTexto().trimmed(); }

// Fills the result by position, so the order of the members of TConferenciaLancamento matters
// here. A default-constructed result means accepted.
TConferenciaLancamento Recusa(const QString& titulo, const QString& texto, bool limpar = false, bool erro = false) {
    return {false, limpar, erro, titulo, texto};
}

const QString kAtencao = QStringLiteral("Atenção");

// Discount over a reference price, in percent (0 when the reference is not positive).
Decimal DescontoSobre(const Decimal& preco, const Decimal& referencia) {
    if (!(referencia > Decimal())) return Decimal();
    // A price of 90 over a reference of 100 gives 100 - 0.9 * 100 = 10. A price above the
    // reference gives a negative result, which never exceeds a positive maximum.
    return Decimal(100, 0) - preco.Dividido(referencia, 8) * Decimal(100, 0);
}

// The number as the register shows it: no trailing zeros, a decimal comma.
QString NumeroSemZeros(const Decimal& v) {
    QString t = v.ParaTexto();
    // Zeros are dropped only after a decimal point; without this test "100" would become "1".
    // "12.50" ends as "12,5", and "10.00" first becomes "10." and then "10".
    if (t.contains('.')) {
        while (t.endsWith('0')) t.chop(1);
        if (t.endsWith('.')) t.chop(1);
    }
    return t.replace('.', ',');
}

TConferenciaLancamento DescontoMaximo(const Decimal& maximo) {
    return Recusa(kAtencao, QStringLiteral("Desconto máximo para este produto é de%1%").arg(NumeroSemZeros(maximo)));
}

// Stock is checked before price, so an entry failing both reports the stock. A maximo of zero or
// less sets no percentage limit.
TConferenciaLancamento ValidarPrecoEEstoque(TDados& d, const TConfigLancamentoNFe& cfg, const TProdutoBuscaNFe& p,
                                            int cliente, const Decimal& qtd, const Decimal& preco) {
    if (cfg.BloquearNegativo && p.SERVICO != QLatin1String("S")) {
        // Negative stock is also below any valid quantity, so it has to be tested first to get its
        // own message.
        if (p.QTD_ATUAL < Decimal()) return Recusa(kAtencao, QStringLiteral("Estoque Negativo!"), true, true);
        if (p.QTD_ATUAL < qtd) return Recusa(kAtencao, QStringLiteral("Estoque insuficiente!"), true, true);
    }
    const Decimal unitario = PrecoParaQuantidade(d, p, cliente, qtd);
    const Decimal maximo = p.DESCONTO;
    // In a promotion the discount is measured from the price in force for this customer and
    // quantity. When discounts are not allowed there, a price equal to or above it still passes.
    if (p.EmPromocao()) {
        if (!cfg.DescontoEmPromocao)
            return preco < unitario
                       ? Recusa(kAtencao, QStringLiteral("Não é permitido descontos para produtos em promoção!"))
                       : TConferenciaLancamento{};
        if (maximo > Decimal() && DescontoSobre(preco, unitario) > maximo) return DescontoMaximo(maximo);
        return {};
    }
    // Outside a promotion the reference is PR_VENDA, not unitario: with PR_VENDA 10.00 and a
    // maximum of 10, a price of 8.50 is a 15% discount and is refused.
    if (maximo > Decimal() && DescontoSobre(preco, p.PR_VENDA) > maximo) return DescontoMaximo(maximo);
    return {};
}

QString TextoDoLote(const TProdutoBuscaNFe& p) {
    return QStringLiteral("Atenção!\r\nO produto \"%1\" controla lote, mas não há\r\nnenhum lote dentro da validade e com "
                          "estoque disponível.\r\n\r\nConfira o cadastro de lotes do produto (validade e quantidade).")
        .arg(p.DESCRICAO.trimmed());
}
} // namespace

TTextoLancamento LerTextoLancamento(const QString& caixa) {
    TTextoLancamento t;
    // Only the first asterisk splits the text; later ones stay in the term. Without one, the whole
    // text is the term and the quantity is 1.
    const int estrela = caixa.indexOf('*');
    t.Quantidade = Decimal(1, 0);
    if (estrela < 0) {
        t.Termo = caixa.trimmed();
        t.Posicao = 0;
        return t;
    }
    t.ComQuantidade = true;
    QString antes = caixa.left(estrela).trimmed();
    // Dots count as thousands separators only when a comma is present: "1.234,5" is read as
    // 1234.5, while "2.5" stays 2.5.
    if (antes.contains(',')) antes.remove('.').replace(',', '.');
    const auto q = Decimal::Ler(antes);
    // Unreadable, zero or negative quantities leave the 1 set above, although ComQuantidade is
    // still true.
    if (q && *q > Decimal()) t.Quantidade = *q;
    t.Termo = caixa.mid(estrela + 1).trimmed();
    // Index in the box of the first character after the asterisk, counted before trimming: 2 for
    // "3*ABC".
    t.Posicao = estrela + 1;
    return t;
}

bool TermoNumerico(const QString& termo) {
    if (termo.isEmpty()) return false;
    for (const QChar c : termo)
        if (!c.isDigit()) return false;
    return true;
}

bool TProdutoBuscaNFe::EmPromocao() const {
    // A missing start date means the promotion has already begun, but a missing end date means
    // there is none. Both end days are included.
    const QDate hoje = Relogio::Agora().date();
    return (!INICIO_PROMOCAO.isValid() || INICIO_PROMOCAO <= hoje) && FIM_PROMOCAO.isValid() && hoje <= FIM_PROMOCAO;
}

TConfigLancamentoNFe LerConfigLancamentoNFe(TDados& d, int empresa) {
    TConfigLancamentoNFe cfg;
    TConsulta q(d.Conexao, QStringLiteral("select PESQUISA_POR_PARTE, CHECA_ESTOQUE_FISCAL, BLOQUEAR_ESTOQUE_NEGATIVO, "
                                          "DESCONTO_PROD_PROMO from EMPRESA where CODIGO = :E"));
    q.Param("E").ComoInteiro(empresa);
    q.Abrir();
    if (!q.Vazia()) {
        cfg.PorParte = Flag(q, "PESQUISA_POR_PARTE") == QLatin1String("S");
        // The stock filter is on for 'N', the opposite of the other flags; an empty value leaves
        // it off.
        cfg.SomenteComEstoque = Flag(q, "CHECA_ESTOQUE_FISCAL") == QLatin1String("N");
        cfg.BloquearNegativo = Flag(q, "BLOQUEAR_ESTOQUE_NEGATIVO") == QLatin1String("S");
        cfg.DescontoEmPromocao = Flag(q, "DESCONTO_PROD_PROMO") == QLatin1String("S");
    }
    TConsulta v(d.Conexao, QStringLiteral("select first 1 PREFIXO_BALANCA from VENDAS_PARAMETROS"));
    v.Abrir();
    if (!v.Vazia()) cfg.PrefixoBalanca = v.Campo(0).ComoTexto().trimmed().left(1);
    return cfg;
}

std::vector<TProdutoBuscaNFe> PesquisarPorDescricao(TDados& d, int empresa, const TConfigLancamentoNFe& cfg,
                                                    const QString& termo) {
    TConsulta q(d.Conexao, SQLBaseBuscaProduto(cfg) +
                               QStringLiteral(" and ((PRO.DESCRICAO like :DESCRICAO) or (PRO.REFERENCIA like :REF)) "
                                              "order by PRO.DESCRICAO"));
    q.Param("EMP").ComoInteiro(empresa);
    // With PorParte "ABC" searches "%ABC%", otherwise "ABC%". The reference is matched from its
    // start in both cases.
    q.Param("DESCRICAO").ComoTexto((cfg.PorParte ? QStringLiteral("%") : QString()) + termo + '%');
    // The term is cut before the wildcard is added, so a long term cannot lose its '%'.
    q.Param("REF").ComoTexto(termo.left(19) + '%');
    return Ler(q);
}

std::vector<TProdutoBuscaNFe> PesquisarPorCodigo(TDados& d, int empresa, const TConfigLancamentoNFe& cfg,
                                                 const QString& termo) {
    TConsulta q(d.Conexao, SQLBaseBuscaProduto(cfg) +
                               QStringLiteral(" and ((PRO.CODBARRA = :BARRA) or (PRO.REFERENCIA = :REF) or "
                                              "(PRO.CODIGO = :CODIGO)) order by PRO.CODBARRA"));
    q.Param("EMP").ComoInteiro(empresa);
    q.Param("BARRA").ComoTexto(termo.left(14));
    q.Param("REF").ComoTexto(termo.left(19));
    // Only the first six digits can be a product code: a barcode never is.
    bool ok = false;
    const int codigo = termo.left(6).toInt(&ok);
    // Text that does not convert binds -1 in place of a code, leaving the barcode and reference
    // conditions to find the product.
    q.Param("CODIGO").ComoInteiro(ok ? codigo : -1);
    return Ler(q);
}

Decimal PrecoParaQuantidade(TDados& d, const TProdutoBuscaNFe& p, int cliente, const Decimal& qtd) {
    Decimal preco = p.PR_VENDA;
    // A price found for the customer wins over wholesale and promotion prices. Without a customer
    // (0 or less) the lookup is skipped.
    if (cliente > 0 && PrecoDoCliente(d, cliente, p.CODIGO, p.PR_VENDA, preco)) return preco;
    return PrecoVigente(p.PR_VENDA, p.PRECO_ATACADO, p.QTD_ATACADO, p.PRECO_PROMO_VAREJO, p.PRECO_PROMO_ATACADO,
                        p.INICIO_PROMOCAO, p.FIM_PROMOCAO, qtd);
}

void CalcularPrecoVirtual(TDados& d, std::vector<TProdutoBuscaNFe>& linhas, int cliente, const Decimal& qtd) {
    // The stored price does not follow later changes, so this must run again when the customer or
    // the quantity changes.
    for (TProdutoBuscaNFe& p : linhas) p.VIRTUAL_PRECO = PrecoParaQuantidade(d, p, cliente, qtd);
}

// For example, 1.234 * 9.99 = 12.32766 gives 12.33.
Decimal TotalDoLancamento(const Decimal& qtd, const Decimal& preco) { return ArredondarPar(qtd * preco, 2); }

// Checks run in order and the first refusal is returned: price range, quantity range, stock and
// discount, lots, then serial numbers. Nothing is written to the note.
TConferenciaLancamento ConferirLancamentoRapido(TDados& d, const TConfigLancamentoNFe& cfg, const TProdutoBuscaNFe& p,
                                                int cliente, const Decimal& qtd, const Decimal& preco, bool devolucao) {
    // Above what the line's price column holds is as invalid as nothing.
    if (!(preco > Decimal()) || preco > Decimal(9999999, 0))
        return Recusa(kAtencao, QStringLiteral("Produto está com o preço inválido"));
    const QString qtdInvalida = QStringLiteral("Produto está com a quantidade inválida");
    if (!(qtd > Decimal())) return Recusa(kAtencao, qtdInvalida);
    // Exactly 9999 is accepted. Unlike a zero quantity, one above the limit also sets limpar.
    if (qtd > Decimal(9999, 0)) return Recusa(kAtencao, qtdInvalida, true);
    TConferenciaLancamento c = ValidarPrecoEEstoque(d, cfg, p, cliente, qtd, preco);
    if (!c.Aceito) return c;
    TDMEstoque estoque(d);
    // The first call tells whether the product has a lot at all, the second whether one is usable.
    // A product without lots fails the first test and passes on.
    if (estoque.LoteFEFO(p.CODIGO, false) > 0 && estoque.LoteFEFO(p.CODIGO, true) <= 0)
        return Recusa(kAtencao, TextoDoLote(p));
    // Returns skip this check, so a product with serial numbers can be entered on them.
    if (!devolucao && TSerieProduto::ProdutoControlaSerie(d, p.CODIGO)) {
        LogAviso(kNFe, QStringLiteral("produto com serie recusado na nota digitada"), QStringLiteral("produto %1").arg(p.CODIGO));
        return Recusa(QStringLiteral("Número de série"),
                      QStringLiteral("Este produto controla número de série, e a série de cada unidade é informada no "
                                     "caixa (PDV). Para a NF-e, faça a venda no caixa e traga-a para a nota (F6 · "
                                     "Importar > Venda)."),
                      true);
    }
    return {};
}

TLinhaNFe LancarItemRapido(TDados& d, TNotaNFe& nota, const TProdutoBuscaNFe& p, const Decimal& qtd,
                           const Decimal& preco) {
    try {
        // TrocarProduto comes before the assignments below, so the typed quantity and price, the
        // lot and the total replace whatever it left in those fields.
        TLinhaNFe l = nota.NovaLinha();
        nota.TrocarProduto(l, p.CODIGO);
        l.FK_LOTE = TDMEstoque(d).LoteFEFO(p.CODIGO, true);
        // Three places match the scale of QTD, PRECO and TOTAL in ColunasDecimaisNFe.
        l.QTD = qtd.ComEscala(3);
        l.PRECO = preco.ComEscala(3);
        // The product's DESCONTO is its largest discount in percent (checked
        // above), not an amount per unit: the line goes in at the typed price
        // and the save spreads the header's discount over it.
        l.DESCONTO = Decimal(0, 2);
        // Computed from the already scaled quantity and price, so the total agrees with the values
        // in the line: rounded to cents, then held with three places, as in 12.330.
        l.TOTAL = TotalDoLancamento(l.QTD, l.PRECO).ComEscala(3);
        l.EMPROMO = p.EmPromocao();
        l.E_MEDIO = p.E_MEDIO.ComEscala(3);
        // The default TEdicaoLinhaNFe marks an insertion, with previous product, lot, quantity and
        // totals all zero.
        nota.GravarLinha(l, TEdicaoLinhaNFe{});
        return l;
    } catch (const ENumeracaoAtrasada&) {
        throw;  // the shop adjusts its initial number: nothing for support
    } catch (const std::exception& e) {
        // The original exception type ends here; callers receive an Excecao with the same message
        // plus the support notice.
        throw Excecao(MensagemDaExcecao(e) + QStringLiteral("\r\nEntre em contato com o suporte!"));
    }
}
