/*
 * Shows a note's installments and its payment data, and hands every action on them to callbacks
 * given by the editor. MostrarParcelas fills the grid and keeps a copy of the installments, from
 * which the cursor's row is later translated into an installment code. MostrarPagamento and
 * LerPagamento are the two directions of the card group, whose combos carry the stored code as
 * item data. While MostrarPagamento runs, m_mostrando keeps the combos from reporting its own
 * changes as the user's.
 */
#include "fiscal/nfe/telas/AbaPagamentoNFe.h"

#include "fiscal/nfe/telas/RotuloNFe.h"
#include "fiscal/nfe/FaturaNFe.h"
#include "ui/grid/Grade.h"
#include "ui/grid/ModeloConsulta.h"
#include "ui/kit/Botao.h"
#include "ui/kit/Rodape.h"
#include "ui/kit/Tema.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
// Formats an amount with two decimals and a comma, without thousands separators: 1234.5 is shown
// as 1234,50.
QString Moeda(const Decimal& v) { return v.ComEscala(2).ParaTexto().replace('.', ','); }

}  // namespace

TAbaPagamentoNFe::TAbaPagamentoNFe(TLigacoes ligacoes, QWidget* pai) : QWidget(pai), m_lig(std::move(ligacoes)) {
    auto* lp = new QVBoxLayout(this);
    lp->setContentsMargins(12, 6, 12, 6);
    auto* barra = new QHBoxLayout;
    edParcelas = new QSpinBox(this);
    edParcelas->setObjectName(QStringLiteral("edParcelas"));
    edParcelas->setRange(0, kParcelasMaximasNFe);
    edParcelas->setValue(1);
    chkGerarReceber = new QCheckBox(QStringLiteral("Gerar contas a receber"), this);
    chkGerarReceber->setObjectName(QStringLiteral("chkGerarReceber"));
    barra->addWidget(RotuloDoCampoNFe(QStringLiteral("Parcelas"), this));
    barra->addWidget(edParcelas);
    btGerarParcelas = CriarBotaoDaFuncao(this, QStringLiteral("Gerar parcelas"),
                                         QStringLiteral("Divide o total da nota no número de parcelas informado"),
                                         [this] { m_lig.GerarParcelas(); }, fnProcessar);
    btGerarParcelas->setObjectName(QStringLiteral("btGerarParcelas"));
    barra->addWidget(btGerarParcelas);
    // Passes 0 instead of an installment code, which asks for every installment still without a
    // boleto.
    btBoletos = CriarBotaoDaFuncao(this, QStringLiteral("Boletos"),
                                   QStringLiteral("Gera os boletos das parcelas (o botão direito na grade imprime os que já existem)"),
                                   [this] { m_lig.GerarBoletos(0); }, fnProcessar);
    btBoletos->setObjectName(QStringLiteral("btBoletos"));
    barra->addWidget(btBoletos);
    barra->addWidget(chkGerarReceber);
    barra->addStretch(1);
    lp->addLayout(barra);

    auto* meio = new QHBoxLayout;
    auto* lista = new QVBoxLayout;
    m_parcelas = new TModeloConsulta(this);
    m_parcelas->SetSomenteLeitura(true);
    gradeParcelas = new TGradeBS(this);
    gradeParcelas->setObjectName(QStringLiteral("gradeParcelas"));
    gradeParcelas->SetSomenteLeitura(true);
    gradeParcelas->setModel(m_parcelas);
    gradeParcelas->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(gradeParcelas, &QWidget::customContextMenuRequested, this, [this](const QPoint& ponto) {
        // The point comes in the viewport's coordinates, which is what indexAt expects and why the
        // menu is later placed through viewport(). The clicked row is made current first, because
        // the helpers below read the grid's cursor and not the click. A click outside the rows
        // leaves the cursor alone, so the menu then serves the row that was already current.
        const QModelIndex i = gradeParcelas->indexAt(ponto);
        if (i.isValid()) gradeParcelas->setCurrentIndex(i);
        // Without an installment there is no menu. This also keeps a 0 from reaching GerarBoletos
        // through the menu, where it would mean all the installments instead of one.
        if (ParcelaAtual() <= 0) return;
        QMenu menu(this);
        // Offered only for an installment without a boleto, and only while the Boletos button is
        // enabled, so disabling that button closes this way in too.
        menu.addAction(QStringLiteral("Gerar Boleto"), this, [this] { m_lig.GerarBoletos(ParcelaAtual()); })
            ->setEnabled(!ParcelaAtualTemBoleto() && btBoletos->isEnabled());
        // The opposite condition of the action above: printing needs a boleto that already exists.
        menu.addAction(QStringLiteral("Imprimir Boleto"), this, [this] { m_lig.ImprimirBoleto(ParcelaAtual()); })
            ->setEnabled(ParcelaAtualTemBoleto());
        menu.exec(gradeParcelas->viewport()->mapToGlobal(ponto));
    });
    lista->addWidget(gradeParcelas, 1);
    lblVazia = new QLabel(QStringLiteral("Nenhuma parcela: use o Gerar parcelas"), this);
    lblVazia->setObjectName(QStringLiteral("lblVazia"));
    lblVazia->setStyleSheet(QStringLiteral("color: #6C757D;"));
    lista->addWidget(lblVazia);
    auto* totais = new QHBoxLayout;
    lblTotalNota = new QLabel(this);
    lblTotalNota->setObjectName(QStringLiteral("lblTotalNota"));
    lblTotalParcelas = new QLabel(this);
    lblTotalParcelas->setObjectName(QStringLiteral("lblTotalParcelas"));
    totais->addWidget(lblTotalNota);
    totais->addSpacing(24);
    totais->addWidget(lblTotalParcelas);
    totais->addStretch(1);
    lista->addLayout(totais);
    meio->addLayout(lista, 3);
    meio->addWidget(MontarCartao(), 2);
    lp->addLayout(meio, 1);
}

// Builds the card group and returns it for the caller to place. The combos are filled before their
// signals are connected, so the filling itself is not reported as a change.
QWidget* TAbaPagamentoNFe::MontarCartao() {
    auto* caixa = new QGroupBox(QStringLiteral("Cartão de crédito e TEF"), this);
    auto* g = new QGridLayout(caixa);
    g->setVerticalSpacing(2);
    cbTpPag = new QComboBox(caixa);
    cbTpPag->setObjectName(QStringLiteral("cbTpPag"));
    // The item's data is its position in the list, and that number is what LerPagamento returns as
    // TPPAG. Reordering kMeiosPagamentoNFe would therefore change the meaning of the codes; the
    // same holds for kBandeirasNFe below.
    for (int i = 0; i < kMeiosPagamentoNFe.size(); ++i) cbTpPag->addItem(kMeiosPagamentoNFe[i], i);
    cbTpIntegra = new QComboBox(caixa);
    cbTpIntegra->setObjectName(QStringLiteral("cbTpIntegra"));
    cbTpIntegra->addItem(QStringLiteral("Pagamento integrado com o sistema de automação da empresa"), 1);
    cbTpIntegra->addItem(QStringLiteral("Pagamento não integrado com o sistema de automação da empresa"), 2);
    cbCredenciadora = new QComboBox(caixa);
    cbCredenciadora->setObjectName(QStringLiteral("cbCredenciadora"));
    // The blank entry stands for no acquirer and carries an empty CNPJ.
    cbCredenciadora->addItem(QString(), QString());
    for (const TCredenciadoraNFe& c : CredenciadorasNFe()) cbCredenciadora->addItem(c.nome + QStringLiteral(" | ") + c.cnpj, c.cnpj);
    cbBandeira = new QComboBox(caixa);
    cbBandeira->setObjectName(QStringLiteral("cbBandeira"));
    // The blank entry carries -1 because 0 is already the code of the first brand.
    cbBandeira->addItem(QString(), -1);
    for (int i = 0; i < kBandeirasNFe.size(); ++i) cbBandeira->addItem(kBandeirasNFe[i], i);
    edAutorizacao = new QLineEdit(caixa);
    edAutorizacao->setObjectName(QStringLiteral("edAutorizacao"));
    edAutorizacao->setMaxLength(50);
    edTerminal = new QLineEdit(caixa);
    edTerminal->setObjectName(QStringLiteral("edTerminal"));
    edTerminal->setMaxLength(20);
    edCnpjPag = new QLineEdit(caixa);
    edCnpjPag->setObjectName(QStringLiteral("edCnpjPag"));
    edCnpjPag->setMaxLength(14);
    const std::pair<QString, QWidget*> campos[] = {{QStringLiteral("Meio de pagamento"), cbTpPag},
                                                   {QStringLiteral("Tipo de integração"), cbTpIntegra},
                                                   {QStringLiteral("CNPJ da credenciadora"), cbCredenciadora},
                                                   {QStringLiteral("Bandeira do cartão"), cbBandeira},
                                                   {QStringLiteral("Autorização (NSU)"), edAutorizacao},
                                                   {QStringLiteral("Id. do terminal"), edTerminal},
                                                   {QStringLiteral("CNPJ do pagamento"), edCnpjPag}};
    // The counter advances twice per field, caption and then box, so the seven fields fill rows 0
    // to 13 of a single column.
    int linha = 0;
    for (const auto& [rotulo, w] : campos) {
        g->addWidget(RotuloDoCampoNFe(rotulo, caixa), linha++, 0);
        g->addWidget(w, linha++, 0);
    }
    for (QComboBox* c : {cbTpPag, cbTpIntegra, cbCredenciadora, cbBandeira})
        connect(c, &QComboBox::currentIndexChanged, this, [this] {
            // currentIndexChanged fires for changes made by code as well, so the flag filters out
            // those of MostrarPagamento. Mudou is optional and is tested before the call.
            if (!m_mostrando && m_lig.Mudou) m_lig.Mudou();
        });
    // textEdited fires only for the user's typing and not for setText, so these boxes need no
    // flag.
    for (QLineEdit* e : {edAutorizacao, edTerminal, edCnpjPag})
        connect(e, &QLineEdit::textEdited, this, [this] {
            if (m_lig.Mudou) m_lig.Mudou();
        });
    return caixa;
}

// Rebuilds the grid from the list received. The copy in m_lidas has the same order as the rows,
// and ParcelaAtual and ParcelaAtualTemBoleto depend on that to go from a row to its installment.
void TAbaPagamentoNFe::MostrarParcelas(const std::vector<TParcelaNFe>& parcelas, const Decimal& totalNota) {
    m_lidas = parcelas;
    std::vector<QVariantList> linhas;
    // Adds up the installments so that their total can be compared on screen with the note's:
    // 33.33 + 33.33 + 33.34 is shown as 100,00. The two totals are only displayed, and a
    // difference between them stops nothing here.
    Decimal soma(0, 2);
    for (const TParcelaNFe& p : parcelas) {
        linhas.push_back({p.NUMERO, p.DATA_VENCIMENTO, QVariant::fromValue(p.VALOR), p.BoletoGerado()});
        soma += p.VALOR;
    }
    m_parcelas->Definir({"NUMERO", "VENCIMENTO", "VALOR", "BOLETO"},
                        {TTipoCampo::Texto, TTipoCampo::Data, TTipoCampo::Decimal, TTipoCampo::Texto}, std::move(linhas));
    const QStringList titulos{QStringLiteral("Número"), QStringLiteral("Vencimento"), QStringLiteral("Valor"), QStringLiteral("Boleto")};
    // The loop stops at the shorter of the two counts, so a grid with fewer columns is never
    // indexed past its end.
    for (int i = 0; i < gradeParcelas->QtdColunas() && i < titulos.size(); ++i) gradeParcelas->Coluna(i)->SetTitulo(titulos[i]);
    lblVazia->setVisible(parcelas.empty());
    lblTotalNota->setText(QStringLiteral("Total da nota  R$ ") + Moeda(totalNota));
    lblTotalParcelas->setText(QStringLiteral("Total das parcelas  R$ ") + Moeda(soma));
}

// Selects each combo's entry by its stored code. A code that is not in the list gives -1 from
// findData and falls back to the first entry.
void TAbaPagamentoNFe::MostrarPagamento(const TPagamentoNFe& p) {
    m_mostrando = true;
    cbTpPag->setCurrentIndex(qMax(0, cbTpPag->findData(p.TPPAG)));
    cbTpIntegra->setCurrentIndex(qMax(0, cbTpIntegra->findData(p.TPINTEGRA)));
    // An added CNPJ stays in the combo for as long as the tab lives, so showing the same payment
    // again finds it instead of adding it twice.
    int i = cbCredenciadora->findData(p.CNPJ_CARTAO);
    if (i < 0 && !p.CNPJ_CARTAO.isEmpty()) {
        // An acquirer the list does not know keeps its CNPJ.
        cbCredenciadora->addItem(p.CNPJ_CARTAO, p.CNPJ_CARTAO);
        i = cbCredenciadora->count() - 1;
    }
    cbCredenciadora->setCurrentIndex(qMax(0, i));
    cbBandeira->setCurrentIndex(qMax(0, cbBandeira->findData(p.TPBANDEIRA)));
    edAutorizacao->setText(p.NUMERO_AUTORIZACAO);
    edTerminal->setText(p.ID_TERM_PAG);
    edCnpjPag->setText(p.CNPJ_PAG);
    m_mostrando = false;
}

// The inverse of MostrarPagamento: codes come from the items' data and not from their visible
// text, and the three typed fields are trimmed. With no brand chosen TPBANDEIRA is -1, and with no
// acquirer CNPJ_CARTAO is empty.
TPagamentoNFe TAbaPagamentoNFe::LerPagamento() const {
    TPagamentoNFe p;
    p.TPPAG = cbTpPag->currentData().toInt();
    p.TPINTEGRA = cbTpIntegra->currentData().toInt();
    p.CNPJ_CARTAO = cbCredenciadora->currentData().toString();
    p.TPBANDEIRA = cbBandeira->currentData().toInt();
    p.NUMERO_AUTORIZACAO = edAutorizacao->text().trimmed();
    p.ID_TERM_PAG = edTerminal->text().trimmed();
    p.CNPJ_PAG = edCnpjPag->text().trimmed();
    return p;
}

// The grid and btBoletos are not in this list, so both keep the state they had, and the grid's
// menu goes on following btBoletos.
void TAbaPagamentoNFe::SetEditavel(bool editavel) {
    for (QWidget* w : std::initializer_list<QWidget*>{edParcelas, btGerarParcelas, chkGerarReceber, cbTpPag, cbTpIntegra,
                                                      cbCredenciadora, cbBandeira, edAutorizacao, edTerminal, edCnpjPag})
        w->setEnabled(editavel);
}

// Translates the cursor's row into the installment's code. With no current cell the row is -1, and
// the range test then gives 0; it also covers a cursor beyond the installments last shown.
int TAbaPagamentoNFe::ParcelaAtual() const {
    const int linha = gradeParcelas->currentIndex().row();
    return linha >= 0 && linha < int(m_lidas.size()) ? m_lidas[linha].CODIGO : 0;
}

// False also when no row is current, so a caller that must tell the two cases apart has to look at
// ParcelaAtual first.
bool TAbaPagamentoNFe::ParcelaAtualTemBoleto() const {
    const int linha = gradeParcelas->currentIndex().row();
    return linha >= 0 && linha < int(m_lidas.size()) && m_lidas[linha].BoletoGerado() == QLatin1String("SIM");
}
