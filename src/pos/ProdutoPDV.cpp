#include "pos/ProdutoPDV.h"

#include "catalog/PrecoVenda.h"
#include "core/data/Dados.h"
#include "core/data/Formatacao.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "platform/db/Consulta.h"
#include "platform/base/Excecao.h"
#include "pos/ParserEntradaPDV.h"
#include "pos/ValoresItemPDV.h"

namespace {
const QString kPDV = QStringLiteral("PDV");

QString SimNao(bool b) { return b ? QStringLiteral("True") : QStringLiteral("False"); }
bool EhS(const TCampo& c) { return c.ComoTexto().trimmed().compare(QLatin1String("S"), Qt::CaseInsensitive) == 0; }
}

bool TProdutoPDV::EmPromocao(const QDate& hoje) const {
    return InicioPromocao.isValid() && FimPromocao.isValid() && hoje >= InicioPromocao && hoje <= FimPromocao;
}

namespace {
// The product's columns the till reads, in the order of the select: read by
// position from the first (CODIGO), not looked up by name one by one.
enum TColunaPDV {
    cCodigo, cDescricao, cCodBarra, cUnidade, cPrVenda, cPrCusto, cEMedio, cPrecoAtacado, cQtdAtacado, cQtdAtual,
    cServico, cGrade, cSerial, cPrefixoBalanca, cDesconto, cInicioPromocao, cFimPromocao, cPromoVarejo, cPromoAtacado,
    cComposicao, cFabricado, cControlaLote, cPesado, cPrecoVariavel
};
}

QString ColunasProdutoPDV() {
    return QStringLiteral(
        "PRO.CODIGO, PRO.DESCRICAO, PRO.CODBARRA, PRO.UNIDADE, PRO.PR_VENDA, PRO.PR_CUSTO, PRO.E_MEDIO, "
        "PRO.PRECO_ATACADO, PRO.QTD_ATACADO, PRO.QTD_ATUAL, PRO.SERVICO, PRO.GRADE, PRO.SERIAL, PRO.PREFIXO_BALANCA, "
        "PRO.DESCONTO, PRO.INICIO_PROMOCAO, PRO.FIM_PROMOCAO, PRO.PRECO_PROMO_VAREJO, PRO.PRECO_PROMO_ATACADO, "
        "PRO.COMPOSICAO, PRO.FABRICADO, PRO.CONTROLA_LOTE, PRO.PRODUTO_PESADO, PRO.PRECO_VARIAVEL");
}

namespace {
// The sale's facts after the product's columns (":FATOS_VENDA" the sale,
// ":FATOS_EMPRESA" the company; both null when nothing is missing): each a
// look-up by key. Every read carries them, so the read a sale's first item
// makes is the very statement every item runs, no slower for being rare.
const QString kColunasDosFatos = QStringLiteral(
    ", (select coalesce(FV.ID_CLIENTE, 0) from VENDAS_MASTER FV where FV.CODIGO = :FATOS_VENDA) as FATOS_CLIENTE, "
    "(select FE.TABELA_PRECO from EMPRESA FE where FE.CODIGO = :FATOS_EMPRESA) as FATOS_TABELA_PRECO, "
    "(select FE.BLOQUEAR_ESTOQUE_NEGATIVO from EMPRESA FE where FE.CODIGO = :FATOS_EMPRESA) as FATOS_BLOQUEAR, "
    "iif(exists (select 1 from NFCE_MASTER FN where FN.FK_VENDA = :FATOS_VENDA and coalesce(FN.NUMERO, 0) > 0 and "
    "FN.SITUACAO not in ('G', 'O', 'R')), 1, 0) as FATOS_NFCE");

TFatosDaVenda LerFatos(const TConsulta& q, int venda) {
    TFatosDaVenda f;
    f.Venda = venda;
    f.Cliente = q.Campo(QStringLiteral("FATOS_CLIENTE")).ComoInteiro();
    f.TabelaPreco = q.Campo(QStringLiteral("FATOS_TABELA_PRECO")).ComoTexto();
    f.BloquearEstoqueNegativo = q.Campo(QStringLiteral("FATOS_BLOQUEAR")).ComoTexto();
    f.NFCe = q.Campo(QStringLiteral("FATOS_NFCE")).ComoInteiro() != 0;
    return f;
}
}  // namespace

TProdutoPDV LerProdutoPDV(const TConsulta& q) {
    const int base = q.IndiceDoCampo(QStringLiteral("CODIGO"));
    if (base < 0 || q.IndiceDoCampo(QStringLiteral("PRECO_VARIAVEL")) != base + cPrecoVariavel)
        throw Excecao(QStringLiteral("Consulta do produto do PDV sem as colunas do produto"));
    const auto c = [&](TColunaPDV k) { return q.Campo(base + k); };
    TProdutoPDV p;
    p.Codigo = c(cCodigo).ComoInteiro();
    p.Descricao = c(cDescricao).ComoTexto();
    p.CodBarra = c(cCodBarra).ComoTexto();
    p.Unidade = c(cUnidade).ComoTexto().trimmed();
    p.PrefixoBalanca = c(cPrefixoBalanca).ComoTexto().trimmed();
    p.PrVenda = c(cPrVenda).ComoDecimal();
    p.PrCusto = c(cPrCusto).ComoDecimal();
    p.EMedio = c(cEMedio).ComoDecimal();
    p.PrecoAtacado = c(cPrecoAtacado).ComoDecimal();
    p.QtdAtacado = c(cQtdAtacado).ComoDecimal();
    p.QtdAtual = c(cQtdAtual).ComoDecimal();
    p.DescontoMaximo = c(cDesconto).ComoDecimal();
    p.Servico = EhS(c(cServico));
    p.Grade = EhS(c(cGrade));
    p.Serial = EhS(c(cSerial));
    p.Pesado = EhS(c(cPesado));
    p.PrecoVariavel = EhS(c(cPrecoVariavel));
    p.Kit = EhS(c(cComposicao)) && !EhS(c(cFabricado));
    p.ControlaLote = EhS(c(cControlaLote));
    p.InicioPromocao = c(cInicioPromocao).ComoData();
    p.FimPromocao = c(cFimPromocao).ComoData();
    p.PromoVarejo = c(cPromoVarejo).ComoDecimal();
    p.PromoAtacado = c(cPromoAtacado).ComoDecimal();
    p.VirtualPreco = p.PrVenda;
    return p;
}

Decimal PrecoEmVigorDoProduto(const TProdutoPDV& p, const Decimal& qtd) {
    // A label already says how much was weighed: no band applies to it.
    const bool balanca = !p.PrefixoBalanca.trimmed().isEmpty();
    return PrecoVigente(p.PrVenda, balanca ? Decimal() : p.PrecoAtacado, balanca ? Decimal() : p.QtdAtacado,
                        p.PromoVarejo, balanca ? Decimal() : p.PromoAtacado, p.InicioPromocao, p.FimPromocao, qtd);
}

Decimal PrecoEmVigorParaCliente(TDados& dados, const TProdutoPDV& p, const Decimal& qtd, int cliente) {
    Decimal daTabela;
    if (cliente > 0 && PrecoDoCliente(dados, cliente, p.Codigo, p.PrVenda, daTabela)) return daTabela;
    return PrecoEmVigorDoProduto(p, qtd);
}

TBuscaProdutoPDV::TBuscaProdutoPDV(TDados& dados, int empresa) : d(dados), m_empresa(empresa) {
    PrecoEmVigor = [this](const TProdutoPDV& p, const Decimal& qtd) {
        return PrecoEmVigorParaCliente(d, p, qtd, ClienteDaTabela ? ClienteDaTabela() : 0);
    };
}

std::optional<TValoresItem> TBuscaProdutoPDV::ValoresDaEntrada(const QString& ATexto, const Decimal& AQtdCampo,
                                                                bool AAbaCaixa) {
    if (!m_produto) return std::nullopt;
    const TProdutoPDV& p = *m_produto;
    const QString texto = ATexto.trimmed();
    const int estrela = texto.indexOf(QLatin1Char('*'));
    const TConfigBalanca balanca = ConfigBalanca();
    const bool etiqueta = !p.PrefixoBalanca.trimmed().isEmpty() && !balanca.Prefixo.isEmpty() &&
                          texto.startsWith(balanca.Prefixo.at(0));
    if (etiqueta && estrela < 0) {
        const auto [posicao, tamanho] = LayoutValorEtiqueta(d);
        const Decimal preco = PrecoEmVigor ? PrecoEmVigor(p, Decimal::DeInteiro(1)) : p.VirtualPreco;
        std::optional<TValoresItem> v =
            ValoresDaEtiqueta(texto, balanca.Modelo, posicao, tamanho, p.PrefixoBalanca, p.Unidade, preco, AAbaCaixa);
        LogPasso(kPDV, QStringLiteral("ValoresDaEntrada etiqueta modelo=%1 qtd=%2 preco=%3 total=%4")
                           .arg(balanca.Modelo)
                           .arg(v ? v->Qtd.ParaTexto() : QStringLiteral("-"), preco.ParaTexto(),
                                v ? v->Total.ParaTexto() : QStringLiteral("-")));
        return v;
    }
    const Decimal qtd = estrela > 0 ? NumeroDoCampo(texto.left(estrela), Decimal::DeInteiro(1)) : AQtdCampo;
    if (!m_embalagem.Vazia() && m_embalagem.Preco > Decimal() && m_embalagem.Quantidade > Decimal())
        return ValoresDaEmbalagem(qtd, m_embalagem.Preco, m_embalagem.Quantidade, AAbaCaixa);
    TValoresItem v;
    v.Qtd = qtd;
    v.Preco = PrecoEmVigor ? PrecoEmVigor(p, qtd) : p.VirtualPreco;
    v.Total = TotalDoItem(qtd, v.Preco, AAbaCaixa);
    return v;
}

bool TBuscaProdutoPDV::Abrir(const QString& condicao, const QString& ordem,
                             const std::function<void(TConsulta&)>& params) {
    // The look-up reads on the read-only transaction: a scanned item then
    // costs its own write's one commit and no other.
    d.GarantirTransacaoLeitura();
    const int venda = VendaDosFatos();
    TConsulta q(d.Conexao,
                QStringLiteral("select first 1 ") + ColunasProdutoPDV() + kColunasDosFatos +
                    QStringLiteral(" from PRODUTO PRO where PRO.EMPRESA = :EMP and coalesce(PRO.ATIVO, 'S') = 'S' and (") +
                    condicao + QStringLiteral(") order by ") + ordem,
                d.TransacaoLeitura.Ativa() ? &d.TransacaoLeitura : nullptr);
    q.Param(QStringLiteral("EMP")).ComoInteiro(m_empresa);
    ParametrosDosFatos(q, venda);
    params(q);
    q.Abrir();
    if (q.Vazia()) {
        m_produto.reset();
        return false;
    }
    Carregar(q, venda);
    return true;
}

void TBuscaProdutoPDV::ParametrosDosFatos(TConsulta& q, int venda) const {
    q.Param(QStringLiteral("FATOS_VENDA")) = venda > 0 ? QVariant(venda) : QVariant();
    q.Param(QStringLiteral("FATOS_EMPRESA")) = venda > 0 ? QVariant(d.idEmpresa) : QVariant();
}

void TBuscaProdutoPDV::Carregar(const TConsulta& q, int vendaDosFatos) {
    // The facts first: the price in force asks for the sale's customer.
    if (vendaDosFatos > 0 && FatosLidos) FatosLidos(LerFatos(q, vendaDosFatos));
    TProdutoPDV p = LerProdutoPDV(q);
    if (PrecoEmVigor) p.VirtualPreco = PrecoEmVigor(p, QtdParaPreco);
    m_produto = p;
}

bool TBuscaProdutoPDV::CarregarProdutoPorCodigo(int ACodigo) {
    const bool achou = Abrir(QStringLiteral("PRO.CODIGO = :CODIGO"), QStringLiteral("PRO.CODIGO"),
                             [&](TConsulta& q) { q.Param(QStringLiteral("CODIGO")).ComoInteiro(ACodigo); });
    LogPasso(kPDV, QStringLiteral("CarregarProdutoPorCodigo codigo=%1 resultado=%2").arg(ACodigo).arg(SimNao(achou)));
    return achou;
}

bool TBuscaProdutoPDV::CarregarProdutoPorCodigoBarras(const QString& ABarra) {
    const QString barra = ABarra.trimmed();
    if (barra.size() >= 21) return false;
    const bool achou = Abrir(QStringLiteral("PRO.CODBARRA = :BARRA"), QStringLiteral("PRO.CODBARRA"),
                             [&](TConsulta& q) { q.Param(QStringLiteral("BARRA")).ComoTexto(barra); });
    LogPasso(kPDV, QStringLiteral("CarregarProdutoPorCodigoBarras barra=%1 resultado=%2").arg(barra, SimNao(achou)));
    return achou;
}

namespace {
// The active package of the code in :A. Several active packages may share a
// code: the oldest one wins, always. The few with the code are found by its
// index and then sorted: walked in number order, the search would pass over
// every package of the shop.
const QString kEmbalagemDoCodigo = QStringLiteral(
    "select first 1 FK_CODPRO, QUANTIDADE, AUXILIAR, EAN_TRIBUTAVEL, PRECO from EMBALAGEM "
    "where upper(trim(AUXILIAR)) = :A and (ATIVO = 'S' or ATIVO is null) order by CODIGO + 0");
}  // namespace

std::optional<TBuscaProdutoPDV::TEmbalagemAchada> TBuscaProdutoPDV::BuscarEmbalagemPorAuxiliar(const QString& AEntrada) {
    const QString entrada = AEntrada.trimmed();
    if (entrada.size() > 16 || entrada.isEmpty()) return std::nullopt;
    auto q = d.ConsultaDeCadastro();
    q->DefinirSQL(kEmbalagemDoCodigo);
    q->Param(QStringLiteral("A")).ComoTexto(entrada.toUpper());
    q->Abrir();
    std::optional<TEmbalagemAchada> r;
    if (!q->Vazia()) {
        TEmbalagemAchada e;
        e.Produto = q->Campo(QStringLiteral("FK_CODPRO")).ComoInteiro();
        e.Quantidade = q->Campo(QStringLiteral("QUANTIDADE")).ComoDecimal();
        e.Auxiliar = q->Campo(QStringLiteral("AUXILIAR")).ComoTexto().trimmed();
        e.EANTributavel = EhS(q->Campo(QStringLiteral("EAN_TRIBUTAVEL")));
        e.Preco = q->Campo(QStringLiteral("PRECO")).ComoDecimal();
        if (e.Produto > 0 && e.Quantidade > Decimal()) r = e;
    }
    LogPasso(kPDV, QStringLiteral("BuscarEmbalagemPorAuxiliar entrada=%1 resultado=%2 produto=%3 quantidade=%4 auxiliar=%5 "
                                  "eantrib=%6 preco=%7")
                       .arg(entrada, SimNao(r.has_value()))
                       .arg(r ? r->Produto : 0)
                       .arg(r ? r->Quantidade.ParaDouble() : 0.0, 0, 'f', 3)
                       .arg(r ? r->Auxiliar : QString(), SimNao(r && r->EANTributavel))
                       .arg(r ? r->Preco.ParaDouble() : 0.0, 0, 'f', 3));
    return r;
}

bool TBuscaProdutoPDV::ViaEmbalagem(const QString& AEntrada, const QString& ATexto, QString& ATextoAjustado) {
    const std::optional<TEmbalagemAchada> e = BuscarEmbalagemPorAuxiliar(AEntrada);
    if (!e || !CarregarProdutoPorCodigo(e->Produto)) return false;
    UsarEmbalagem(*e, ATexto, ATextoAjustado);
    return true;
}

void TBuscaProdutoPDV::UsarEmbalagem(const TEmbalagemAchada& e, const QString& ATexto, QString& ATextoAjustado) {
    Decimal qtd = Decimal::DeInteiro(1);
    const int estrela = ATexto.indexOf(QLatin1Char('*'));
    if (estrela >= 0) qtd = NumeroDoCampo(ATexto.left(estrela), Decimal::DeInteiro(1));
    qtd = qtd * e.Quantidade;
    ATextoAjustado = TextoQuantidadeCodigo(e.Produto, qtd);
    m_embalagem = {e.Auxiliar, e.EANTributavel, e.Preco, e.Quantidade};
    LogPasso(kPDV, QStringLiteral("LocalizarProdutoPorEntrada via=embalagem produto=%1 qtd=%2 descricao=%3 auxiliar=%4 "
                                  "eantrib=%5 preco=%6")
                       .arg(e.Produto)
                       .arg(qtd.ParaDouble(), 0, 'f', 3)
                       .arg(ATexto, e.Auxiliar, SimNao(e.EANTributavel))
                       .arg(e.Preco.ParaDouble(), 0, 'f', 3));
}

namespace {
constexpr int kMenorCodigoDeBarras = 8;
const QString kProdutoAtivo = QStringLiteral(" PRO.EMPRESA = :EMP and coalesce(PRO.ATIVO, 'S') = 'S' ");

// The package of the code in :A that wins over anything else the entry may
// be: the oldest active one, of a quantity, whose product is an active
// product of the company.
const QString& TextoDaEmbalagemQueVence() {
    static const QString texto = QStringLiteral("select 1 as VIA, E.FK_CODPRO as EMB_PRODUTO, E.QUANTIDADE as "
                                                "EMB_QUANTIDADE, E.AUXILIAR as EMB_AUXILIAR, E.EAN_TRIBUTAVEL as "
                                                "EMB_EAN_TRIBUTAVEL, E.PRECO as EMB_PRECO, ") +
                                 ColunasProdutoPDV() + QStringLiteral(" from (") + kEmbalagemDoCodigo +
                                 QStringLiteral(") E join PRODUTO PRO on PRO.CODIGO = E.FK_CODPRO where E.FK_CODPRO > 0 "
                                                "and E.QUANTIDADE > 0 and") +
                                 kProdutoAtivo;
    return texto;
}

// The usual entry, a product's barcode that no package's code takes: one
// read of the product by its barcode, with no union to sort. Any active
// package of that code sends the entry to the full read, which alone decides
// whether the package wins: the package that wins is one of them, so this
// read never takes a barcode a package should have taken, and it costs one
// probe of the packages' code index instead of their sorted pick and its
// product. Built once: the till reads it at every item.
const QString& TextoDoCodigoDeBarras() {
    static const QString texto = QStringLiteral("select first 1 2 as VIA, ") + ColunasProdutoPDV() + kColunasDosFatos +
                                 QStringLiteral(" from PRODUTO PRO where PRO.CODBARRA = :BARRA and") + kProdutoAtivo +
                                 QStringLiteral("and not exists (select 1 from EMBALAGEM E where upper(trim(E.AUXILIAR)) = "
                                                ":A and (E.ATIVO = 'S' or E.ATIVO is null))");
    return texto;
}

// Built once: the till reads it at every item. The sale's facts are read for
// the one row chosen.
const QString& TextoDaLeituraPorEntrada() {
    static const QString texto = [] {
        const QString& ativo = kProdutoAtivo;
        return QStringLiteral("select Y.*") + kColunasDosFatos + QStringLiteral(" from (select first 1 X.* from (") +
               TextoDaEmbalagemQueVence() +
               QStringLiteral("union all select 2, null, null, null, null, null, ") + ColunasProdutoPDV() +
               QStringLiteral(" from PRODUTO PRO where PRO.CODBARRA = :BARRA and") + ativo +
               QStringLiteral("union all select 3, null, null, null, null, null, ") + ColunasProdutoPDV() +
               QStringLiteral(" from PRODUTO PRO where PRO.CODIGO = :CODIGO and") + ativo +
               QStringLiteral(") X order by X.VIA) Y");
    }();
    return texto;
}
}

// The package, the product barcode and the product code an entry may be, in
// one read (one round trip at the till): the first of them, in that order,
// that reaches an active product of the company. The package is the oldest
// active one with that code, as BuscarEmbalagemPorAuxiliar picks it.
int TBuscaProdutoPDV::AbrirPorEntrada(const QString& AEntrada, TEmbalagemAchada& embalagem) {
    const QString entrada = AEntrada.trimmed();
    d.GarantirTransacaoLeitura();
    TTransacao* leitura = d.TransacaoLeitura.Ativa() ? &d.TransacaoLeitura : nullptr;
    // What an entry cannot be is asked as nothing.
    const QVariant pacote = entrada.size() > 16 ? QVariant() : QVariant(entrada.toUpper());
    // A barcode (eight characters or more, as the shortest EAN) is read first
    // on its own; a miss there costs one more round trip, so a product code
    // typed by hand goes straight to the full read below.
    const int venda = VendaDosFatos();
    if (entrada.size() >= kMenorCodigoDeBarras && entrada.size() < 21) {
        TConsulta b(d.Conexao, TextoDoCodigoDeBarras(), leitura);
        b.Param(QStringLiteral("EMP")).ComoInteiro(m_empresa);
        b.Param(QStringLiteral("A")) = pacote;
        b.Param(QStringLiteral("BARRA")).ComoTexto(entrada);
        ParametrosDosFatos(b, venda);
        b.Abrir();
        if (!b.Vazia()) {
            Carregar(b, venda);
            return 2;
        }
    }
    TConsulta q(d.Conexao, TextoDaLeituraPorEntrada(), leitura);
    q.Param(QStringLiteral("EMP")).ComoInteiro(m_empresa);
    ParametrosDosFatos(q, venda);
    q.Param(QStringLiteral("A")) = pacote;
    q.Param(QStringLiteral("BARRA")) = entrada.size() >= 21 ? QVariant() : QVariant(entrada);
    bool ok = false;
    const int codigo = entrada.toInt(&ok);
    q.Param(QStringLiteral("CODIGO")) = EhNumero(entrada) ? QVariant(ok ? codigo : 0) : QVariant();
    q.Abrir();
    if (q.Vazia()) {
        m_produto.reset();
        return 0;
    }
    const int via = q.Campo(QStringLiteral("VIA")).ComoInteiro();
    if (via == 1) {
        embalagem.Produto = q.Campo(QStringLiteral("EMB_PRODUTO")).ComoInteiro();
        embalagem.Quantidade = q.Campo(QStringLiteral("EMB_QUANTIDADE")).ComoDecimal();
        embalagem.Auxiliar = q.Campo(QStringLiteral("EMB_AUXILIAR")).ComoTexto().trimmed();
        embalagem.EANTributavel = EhS(q.Campo(QStringLiteral("EMB_EAN_TRIBUTAVEL")));
        embalagem.Preco = q.Campo(QStringLiteral("EMB_PRECO")).ComoDecimal();
    }
    Carregar(q, venda);
    return via;
}

bool TBuscaProdutoPDV::LocalizarProdutoPorEntrada(const QString& AEntrada, const QString& ATexto,
                                                  QString& ATextoAjustado, bool& AViaEmbalagem) {
    ATextoAjustado = ATexto;
    AViaEmbalagem = false;
    m_embalagem = {};
    LogPasso(kPDV, QStringLiteral("LocalizarProdutoPorEntrada entrada=%1 descricao=%2").arg(AEntrada, ATexto));
    const QString entrada = AEntrada.trimmed();
    if (entrada.isEmpty()) return false;
    const TConfigBalanca balanca = ConfigBalanca();
    if (!ATexto.contains(QLatin1Char('*')) && balanca.Prefixo.size() == 1 && ATexto.startsWith(balanca.Prefixo) &&
        entrada.size() > 12)
        return LocalizarPorPrefixoBalanca(entrada);
    TEmbalagemAchada embalagem;
    switch (AbrirPorEntrada(AEntrada, embalagem)) {
    case 1:
        UsarEmbalagem(embalagem, ATexto, ATextoAjustado);
        AViaEmbalagem = true;
        return true;
    case 2:
        LogPasso(kPDV, QStringLiteral("LocalizarProdutoPorEntrada via=produto_codbarras"));
        return true;
    case 3:
        LogPasso(kPDV, QStringLiteral("LocalizarProdutoPorEntrada via=produto_codigo resultado=True"));
        return true;
    default:
        LogPasso(kPDV, QStringLiteral("LocalizarProdutoPorEntrada nada encontrado"));
        return false;
    }
}

bool TBuscaProdutoPDV::LocalizarPorPrefixoBalanca(const QString& ACodigo) {
    const auto [P, T] = LayoutValorEtiqueta(d);
    Q_UNUSED(T);
    int C = P - 1;
    if (C < 2 || C > 12) C = 6;
    const QString codigo = ACodigo.trimmed();
    return Abrir(QStringLiteral("trim(PRO.PREFIXO_BALANCA) in (:P6, :P7, :PC)"),
                 QStringLiteral("char_length(trim(PRO.PREFIXO_BALANCA)) desc, PRO.CODIGO"), [&](TConsulta& q) {
                     q.Param(QStringLiteral("P6")).ComoTexto(codigo.left(6));
                     q.Param(QStringLiteral("P7")).ComoTexto(codigo.left(7));
                     q.Param(QStringLiteral("PC")).ComoTexto(codigo.left(C));
                 });
}

bool TBuscaProdutoPDV::LocalizarPorCodigoOuBarra(const QString& ACodigo) {
    QString ajustado;
    m_embalagem = {};
    if (ViaEmbalagem(ACodigo, ACodigo, ajustado)) return true;
    const QString codigo = ACodigo.trimmed();
    bool ok = false;
    const int numero = codigo.toInt(&ok);
    return Abrir(QStringLiteral("PRO.CODBARRA = :BARRA or PRO.CODIGO = :CODIGO"), QStringLiteral("PRO.CODBARRA"),
                 [&](TConsulta& q) {
                     q.Param(QStringLiteral("BARRA")).ComoTexto(ACodigo.left(14));
                     q.Param(QStringLiteral("CODIGO")).ComoInteiro(ok ? numero : -1);
                 });
}

std::pair<int, int> TBuscaProdutoPDV::LayoutValorEtiqueta(TDados& dados) {
    static std::optional<std::pair<int, int>> lido;
    if (lido) return *lido;
    std::pair<int, int> r{8, 5};
    TConsulta q(dados.Conexao, QStringLiteral("select first 1 BAL_POS_VALOR, BAL_TAM_VALOR from VENDAS_PARAMETROS"));
    q.Abrir();
    if (!q.Vazia()) {
        if (q.Campo(0).ComoInteiro() > 0) r.first = q.Campo(0).ComoInteiro();
        if (q.Campo(1).ComoInteiro() > 0) r.second = q.Campo(1).ComoInteiro();
    }
    lido = r;
    return r;
}

TBuscaProdutoPDV::TConfigBalanca TBuscaProdutoPDV::ConfigBalanca() {
    if (m_configBalanca) return *m_configBalanca;
    TConfigBalanca c;
    TConsulta q(d.Conexao, QStringLiteral("select first 1 PREFIXO_BALANCA, MODELO_BALANCA from VENDAS_PARAMETROS where "
                                          "EMPRESA = :E"));
    q.Param(QStringLiteral("E")).ComoInteiro(m_empresa);
    q.Abrir();
    if (!q.Vazia()) {
        c.Prefixo = q.Campo(0).ComoTexto().trimmed();
        c.Modelo = q.Campo(1).ComoInteiro();
    }
    m_configBalanca = c;
    return c;
}

QString TBuscaProdutoPDV::LeituraSombra(const QString& AEntrada, const QString& APesquisa) {
    try {
        const TConfigBalanca config = ConfigBalanca();
        const QChar prefixo = config.Prefixo.isEmpty() ? QLatin1Char('2') : config.Prefixo.at(0);
        // Model 3 labels carry the price, every other model the weight.
        const TModoValorBalanca modo = config.Modelo == 3 ? TModoValorBalanca::mvbPreco : TModoValorBalanca::mvbPeso;
        const TEntradaPDV leitura = InterpretarEntradaPDV(AEntrada, TConfigLayoutBalanca::Legado(config.Modelo, modo, prefixo));
        return QStringLiteral("PARSER_SOMBRA ") + leitura.Resumo() + QStringLiteral(" || legado_vPesquisa=\"") + APesquisa +
               QLatin1Char('"');
    } catch (const std::exception& e) {
        return QStringLiteral("PARSER_SOMBRA erro: ") + MensagemDaExcecao(e);
    }
}

void AvisarProdutoNaoEncontrado(const QString& busca) {
    LogAviso(kPDV, QStringLiteral("produto nao encontrado"), busca);
    // No default button: the Enter a scanner sends after the next code
    // must not close the box before the cashier has read it.
    MostrarDialogo(TTipoDialogo::tdAviso, QString::fromUtf8("Produto não encontrado"),
                   QString::fromUtf8("O código do produto informado não está cadastrado no sistema."),
                   {QString::fromUtf8("ESC · Fechar")}, {}, QString::fromUtf8("Confira o código e leia de novo"), -1);
}
