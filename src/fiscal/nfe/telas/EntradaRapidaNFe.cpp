#include "fiscal/nfe/telas/EntradaRapidaNFe.h"

#include "fiscal/nfe/telas/RotuloNFe.h"
#include <algorithm>

#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "platform/base/Excecao.h"
#include "ui/grid/Grade.h"
#include "ui/grid/ModeloConsulta.h"
#include "ui/kit/Tema.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace {
const QString kAtencao = QStringLiteral("Atenção");
const QString kNaoEncontrado = QStringLiteral("Produto não encontrado.");

Decimal LerNumero(const QLineEdit* e) {
    QString t = e->text().trimmed();
    if (t.contains(',')) t.remove('.').replace(',', '.');
    const auto v = Decimal::Ler(t);
    return v ? *v : Decimal();
}
QString Duas(const Decimal& v) { return v.ComEscala(2).ParaTexto().replace('.', ','); }
bool Seta(int tecla) { return tecla == Qt::Key_Up || tecla == Qt::Key_Down; }
bool Enter(int tecla) { return tecla == Qt::Key_Return || tecla == Qt::Key_Enter; }
} // namespace

TEntradaRapidaNFe::TEntradaRapidaNFe(TDados& dados, int empresa, TLigacoes ligacoes, QWidget* sobre, QWidget* pai)
    : QWidget(pai), d(dados), m_empresa(empresa), m_lig(std::move(ligacoes)), m_sobre(sobre) {
    auto* g = new QGridLayout(this);
    g->setContentsMargins(0, 0, 0, 0);
    g->setHorizontalSpacing(8);
    g->setVerticalSpacing(2);
    edProduto = new QLineEdit(this);
    edProduto->setObjectName(QStringLiteral("edProduto"));
    edProduto->setMaxLength(40);
    edQtd = new QLineEdit(QStringLiteral("1"), this);
    edQtd->setObjectName(QStringLiteral("edQtd"));
    edQtd->setMaximumWidth(110);
    edPreco = new QLineEdit(QStringLiteral("0,00"), this);
    edPreco->setObjectName(QStringLiteral("edPreco"));
    edPreco->setMaximumWidth(140);
    lblTotal = new QLabel(QStringLiteral("0,00"), this);
    lblTotal->setObjectName(QStringLiteral("lblTotalItem"));
    lblTotal->setFont(FonteDoTexto(13, true));
    lblTotal->setMinimumWidth(120);
    g->addWidget(RotuloDoCampoNFe(QStringLiteral("F12 · código, código de barras ou descrição do produto"), this), 0, 0);
    g->addWidget(RotuloDoCampoNFe(QStringLiteral("Quantidade"), this), 0, 1);
    g->addWidget(RotuloDoCampoNFe(QStringLiteral("Preço unitário"), this), 0, 2);
    g->addWidget(RotuloDoCampoNFe(QStringLiteral("Total do item"), this), 0, 3);
    g->addWidget(edProduto, 1, 0);
    g->addWidget(edQtd, 1, 1);
    g->addWidget(edPreco, 1, 2);
    g->addWidget(lblTotal, 1, 3);
    g->setColumnStretch(0, 1);

    m_modelo = new TModeloConsulta(this);
    m_modelo->SetSomenteLeitura(true);
    DBGridBuscaP = new TGradeBS(m_sobre);
    DBGridBuscaP->setObjectName(QStringLiteral("DBGridBuscaP"));
    DBGridBuscaP->SetSomenteLeitura(true);
    DBGridBuscaP->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridBuscaP->setModel(m_modelo);
    DBGridBuscaP->hide();
    connect(DBGridBuscaP, &QAbstractItemView::doubleClicked, this, [this] { EscolherDaLista(); });
    DBGridBuscaP->installEventFilter(this);

    connect(edProduto, &QLineEdit::textChanged, this, &TEntradaRapidaNFe::ProdutoMudou);
    for (QLineEdit* e : {edProduto, edQtd, edPreco}) e->installEventFilter(this);
    RelerConfig();
}

TEntradaRapidaNFe::~TEntradaRapidaNFe() = default;

void TEntradaRapidaNFe::RelerConfig() { m_cfg = LerConfigLancamentoNFe(d, m_empresa); }

void TEntradaRapidaNFe::FocarProduto() {
    edProduto->setFocus();
    edProduto->selectAll();
}

const TProdutoBuscaNFe* TEntradaRapidaNFe::Atual() const {
    const int linha = DBGridBuscaP->currentIndex().row();
    return linha >= 0 && linha < int(m_achados.size()) ? &m_achados[linha] : nullptr;
}

Decimal TEntradaRapidaNFe::QuantidadeDigitada() const {
    const TTextoLancamento t = LerTextoLancamento(edProduto->text());
    if (t.ComQuantidade) return t.Quantidade;
    const Decimal q = LerNumero(edQtd);
    return q > Decimal() ? q : Decimal(1, 0);
}

Decimal TEntradaRapidaNFe::PrecoDigitado() const { return LerNumero(edPreco); }

void TEntradaRapidaNFe::MostrarTotal(const Decimal& total) { lblTotal->setText(Duas(total)); }

void TEntradaRapidaNFe::EscreverProduto(const QString& texto) {
    PesquisaProduto = false;
    edProduto->setText(texto);
    PesquisaProduto = true;
}

void TEntradaRapidaNFe::ProdutoMudou(const QString& texto) {
    if (!PesquisaProduto) return;
    if (!texto.contains('*')) edQtd->setText(QStringLiteral("1"));
    MostrarLista(false);
    const TTextoLancamento t = LerTextoLancamento(texto);
    // A number is a code or a barcode: searched only on Enter.
    if (t.Termo.isEmpty() || TermoNumerico(t.Termo)) return;
    Pesquisar(false, t.Termo);
    if (!m_achados.empty()) MostrarLista(true);
}

void TEntradaRapidaNFe::Pesquisar(bool porCodigo, const QString& termo) {
    try {
        m_achados = porCodigo ? PesquisarPorCodigo(d, m_empresa, m_cfg, termo)
                              : PesquisarPorDescricao(d, m_empresa, m_cfg, termo);
        CalcularPrecoVirtual(d, m_achados, m_lig.Cliente(), QuantidadeDigitada());
    } catch (const std::exception& e) {
        LogErro(QStringLiteral("NFe"), QStringLiteral("busca de produto na nota"), MensagemDaExcecao(e));
        m_achados.clear();
    }
    std::vector<QVariantList> linhas;
    for (const TProdutoBuscaNFe& p : m_achados)
        linhas.push_back({p.CODIGO, p.DESCRICAO, QVariant::fromValue(p.VIRTUAL_PRECO), QVariant::fromValue(p.QTD_ATUAL),
                          p.UNIDADE, p.LOCALIZACAO, QVariant::fromValue(p.QTD_FISCAL)});
    m_modelo->Definir({"CODIGO", "DESCRICAO", "VIRTUAL_PRECO", "QTD_ATUAL", "UNIDADE", "LOCALIZACAO", "QTD_FISCAL"},
                      {TTipoCampo::Inteiro, TTipoCampo::Texto, TTipoCampo::Decimal, TTipoCampo::Decimal,
                       TTipoCampo::Texto, TTipoCampo::Texto, TTipoCampo::Decimal},
                      std::move(linhas));
    static const QStringList titulos{QStringLiteral("Código"), QStringLiteral("Descrição"), QStringLiteral("Preço"),
                                     QStringLiteral("Estoque"), QStringLiteral("Und"), QStringLiteral("Local"),
                                     QStringLiteral("Est.Fiscal")};
    static const QList<int> larguras{80, 0, 100, 90, 50, 90, 90};
    for (int i = 0; i < DBGridBuscaP->QtdColunas() && i < titulos.size(); ++i) {
        DBGridBuscaP->Coluna(i)->SetTitulo(titulos[i]);
        if (larguras[i] > 0) DBGridBuscaP->Coluna(i)->SetLargura(larguras[i]);
    }
    if (!m_achados.empty()) DBGridBuscaP->setCurrentIndex(m_modelo->index(0, 0));
}

void TEntradaRapidaNFe::MostrarLista(bool v) {
    if (v) PosicionarLista();
    DBGridBuscaP->setVisible(v);
    if (v) DBGridBuscaP->raise();
}

// Under the boxes, from the product box's left edge to the price box's right
// edge; the description takes the width the other columns leave.
void TEntradaRapidaNFe::PosicionarLista() {
    const QPoint esquerda = edProduto->mapTo(m_sobre, QPoint(4, edProduto->height() - 2));
    const QPoint direita = edPreco->mapTo(m_sobre, QPoint(edPreco->width() - 4, 0));
    DBGridBuscaP->setGeometry(esquerda.x(), esquerda.y(), qMax(200, direita.x() - esquerda.x()), 214);
    int outras = 0;
    for (int i = 0; i < DBGridBuscaP->QtdColunas(); ++i)
        if (i != 1) outras += DBGridBuscaP->Coluna(i)->Largura();
    if (DBGridBuscaP->QtdColunas() > 1)
        DBGridBuscaP->Coluna(1)->SetLargura(qMax(160, DBGridBuscaP->width() - outras - 24));
}

void TEntradaRapidaNFe::PreencherQtdPreco() {
    const TProdutoBuscaNFe* p = Atual();
    if (!p) return;
    const TTextoLancamento t = LerTextoLancamento(edProduto->text());
    const Decimal qtd = QuantidadeDigitada();
    if (t.ComQuantidade) edQtd->setText(qtd.ParaTexto().replace('.', ','));
    edPreco->setText(Duas(p->VIRTUAL_PRECO));
    MostrarTotal(TotalDoLancamento(qtd, p->VIRTUAL_PRECO));
}

void TEntradaRapidaNFe::AtualizarQtdPrecoDaBusca() {
    try {
        CalcularPrecoVirtual(d, m_achados, m_lig.Cliente(), QuantidadeDigitada());
        PreencherQtdPreco();
    } catch (const std::exception& e) {
        LogErro(QStringLiteral("NFe"), QStringLiteral("preco do produto da busca"), MensagemDaExcecao(e));
        Avisar(kAtencao, QStringLiteral("Não foi possível selecionar o produto!"));
    }
}

void TEntradaRapidaNFe::ZerarValoresLancamento() {
    edQtd->setText(QStringLiteral("1"));
    edPreco->setText(QStringLiteral("0,00"));
    MostrarTotal(Decimal());
}

void TEntradaRapidaNFe::LimparLancamentoRapido() {
    EscreverProduto(QString());
    MostrarLista(false);
    m_achados.clear();
    m_modelo->Definir({}, {}, {});
    ZerarValoresLancamento();
    edProduto->setFocus();
}

bool TEntradaRapidaNFe::ConfirmarProduto() {
    if (edProduto->isReadOnly()) return false;
    const QString caixa = edProduto->text();
    const TTextoLancamento t = LerTextoLancamento(caixa);
    if (caixa.trimmed().isEmpty()) {
        ZerarValoresLancamento();
        return false;
    }
    if (TermoNumerico(t.Termo)) {
        // A scale label after a quantity keeps the list it already has.
        const bool etiqueta = !m_cfg.PrefixoBalanca.isEmpty() && caixa.startsWith(m_cfg.PrefixoBalanca);
        if (!etiqueta || t.Termo.size() < 13 || !t.ComQuantidade) Pesquisar(true, t.Termo);
    }
    if (m_achados.empty() || !Atual()) {
        MostrarLista(false);
        Avisar(kAtencao, kNaoEncontrado);
        EscreverProduto(QString());
        edProduto->setFocus();
        return false;
    }
    if (!TermoNumerico(t.Termo)) EscreverProduto(caixa.left(t.Posicao) + Atual()->DESCRICAO);
    MostrarLista(false);
    AtualizarQtdPrecoDaBusca();
    edQtd->setFocus();
    edQtd->selectAll();
    return true;
}

void TEntradaRapidaNFe::EscolherDaLista() {
    if (!Atual()) return;
    const TTextoLancamento t = LerTextoLancamento(edProduto->text());
    EscreverProduto(edProduto->text().left(t.Posicao) + Atual()->DESCRICAO);
    MostrarLista(false);
    AtualizarQtdPrecoDaBusca();
    edQtd->setFocus();
    edQtd->selectAll();
}

// Leaving the quantity: a product with a wholesale band gets the price for it.
void TEntradaRapidaNFe::SairDaQuantidade() {
    const TProdutoBuscaNFe* p = Atual();
    if (!p) return;
    const Decimal qtd = QuantidadeDigitada();
    if (p->QTD_ATACADO > Decimal())
        edPreco->setText(Duas(PrecoParaQuantidade(d, *p, m_lig.Cliente(), qtd)));
    MostrarTotal(TotalDoLancamento(qtd, PrecoDigitado()));
    edPreco->setFocus();
    edPreco->selectAll();
}

bool TEntradaRapidaNFe::LancarItemRapido() {
    const QString caixa = edProduto->text().trimmed();
    const TProdutoBuscaNFe* p = Atual();
    if (caixa.startsWith('*') || caixa.isEmpty() || !p) return false;
    const Decimal qtd = QuantidadeDigitada();
    const Decimal preco = PrecoDigitado();
    const bool etiqueta = !m_cfg.PrefixoBalanca.isEmpty() && caixa.startsWith(m_cfg.PrefixoBalanca);
    if (!etiqueta) MostrarTotal(TotalDoLancamento(qtd, preco));
    return ConferirELancar(*p, qtd, preco);
}

// The checks before a line, then the line; the entry is cleared once it went in.
bool TEntradaRapidaNFe::ConferirELancar(TProdutoBuscaNFe p, const Decimal& qtd, const Decimal& preco) {
    const TConferenciaLancamento c = ConferirLancamentoRapido(d, m_cfg, p, m_lig.Cliente(), qtd, preco, m_lig.Devolucao());
    if (!c.Aceito) {
        if (c.Limpar) LimparLancamentoRapido();
        c.Erro ? MostrarErro(c.Titulo, c.Texto) : Avisar(c.Titulo, c.Texto);
        edProduto->setFocus();
        return false;
    }
    if (!m_lig.Lancar(p, qtd, preco)) return false;
    LimparLancamentoRapido();
    return true;
}

bool TEntradaRapidaNFe::LancarEscolhido(int codigo, const Decimal& preco) {
    if (codigo <= 0 || edProduto->isReadOnly()) return false;
    Pesquisar(true, QString::number(codigo));
    const auto p = std::find_if(m_achados.begin(), m_achados.end(), [codigo](const TProdutoBuscaNFe& a) { return a.CODIGO == codigo; });
    if (p == m_achados.end()) {
        Avisar(kAtencao, kNaoEncontrado);
        return false;
    }
    return ConferirELancar(*p, Decimal(1, 0), preco > Decimal() ? preco : p->VIRTUAL_PRECO);
}

bool TEntradaRapidaNFe::eventFilter(QObject* o, QEvent* e) {
    if (e->type() != QEvent::KeyPress) return QWidget::eventFilter(o, e);
    const int tecla = static_cast<QKeyEvent*>(e)->key();
    if (o == edProduto) {
        if (Seta(tecla)) {
            if (DBGridBuscaP->isVisible() && !m_achados.empty()) {
                const int linha = qBound(0, DBGridBuscaP->currentIndex().row() + (tecla == Qt::Key_Up ? -1 : 1),
                                         int(m_achados.size()) - 1);
                DBGridBuscaP->setCurrentIndex(m_modelo->index(linha, 0));
                PreencherQtdPreco();
            } else if (m_lig.MoverItens) {
                m_lig.MoverItens(tecla == Qt::Key_Up ? -1 : 1);
            }
            return true;
        }
        if (Enter(tecla)) {
            ConfirmarProduto();
            return true;
        }
        if (tecla == Qt::Key_Escape && DBGridBuscaP->isVisible()) {
            MostrarLista(false);
            return true;
        }
    } else if (o == edQtd && Enter(tecla)) {
        SairDaQuantidade();
        return true;
    } else if (o == edPreco && Enter(tecla)) {
        LancarItemRapido();
        return true;
    } else if (o == DBGridBuscaP && Enter(tecla)) {
        EscolherDaLista();
        return true;
    }
    return QWidget::eventFilter(o, e);
}
