/*
 * Builds the tab that edits one line of the note and turns the boxes back into an edit record. Two
 * static tables drive it: one lays out the boxes, the other ties each box name to a member of
 * TEdicaoItemNFe, and both meet in the m_campos map. Mostrar fills the boxes from a line and Ler
 * collects them again, while the saving itself is left to the callbacks received in the
 * constructor. The save button depends on two remembered flags, whether there is a line and
 * whether editing is allowed.
 */
#include "fiscal/nfe/telas/AbaImpostosItemNFe.h"

#include "fiscal/nfe/telas/RotuloNFe.h"
#include "core/data/Buscas.h"
#include "ui/kit/Botao.h"
#include "ui/kit/Rodape.h"
#include "ui/kit/Tema.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
// One box of the form: its object name (also its key in m_campos), its caption, its logical grid
// cell and the most characters it accepts.
struct TCampoAba {
    const char* nome;
    const char* rotulo;
    int linha, coluna, tamanho;
};
// A name listed in kValores must exist here too, because Mostrar and Ler look it up with at(),
// which throws when the key is absent.
const TCampoAba kCampos[] = {
    {"QTD", "Quantidade", 0, 0, 15},          {"PRECO", "Preço", 0, 1, 15},
    {"DESCONTO", "Desconto (R$)", 0, 2, 15},  {"CFOP", "CFOP", 0, 3, 4},
    {"CST", "CST do ICMS", 1, 0, 3},          {"CSOSN", "CSOSN", 1, 1, 3},
    {"ALIQ_ICMS", "Alíquota ICMS (%)", 1, 2, 6}, {"CST_IPI", "CST do IPI", 2, 0, 2},
    {"ALIQ_IPI", "Alíquota IPI (%)", 2, 1, 6}, {"CST_PIS", "CST do PIS", 2, 2, 2},
    {"ALIQ_PIS", "Alíquota PIS (%)", 2, 3, 6}, {"CST_COFINS", "CST da COFINS", 3, 0, 2},
    {"ALIQ_COFINS", "Alíquota COFINS (%)", 3, 1, 6}, {"COD_PROD_ANP_COMB", "Cód. Produto ANP", 3, 2, 9},
    {"DESC_ANP_COMB", "Descrição Produto ANP", 3, 3, 95}, {"INFO_ADICIONAIS", "Informações adicionais do item", 4, 0, 100},
};

// The boxes and the edit's values they hold.
const std::pair<const char*, QString TEdicaoItemNFe::*> kValores[] = {
    {"QTD", &TEdicaoItemNFe::QTD},
    {"PRECO", &TEdicaoItemNFe::PRECO},
    {"DESCONTO", &TEdicaoItemNFe::DESCONTO},
    {"CFOP", &TEdicaoItemNFe::CFOP},
    {"CST", &TEdicaoItemNFe::CST},
    {"CSOSN", &TEdicaoItemNFe::CSOSN},
    {"ALIQ_ICMS", &TEdicaoItemNFe::ALIQ_ICMS},
    {"CST_IPI", &TEdicaoItemNFe::CST_IPI},
    {"ALIQ_IPI", &TEdicaoItemNFe::ALIQ_IPI},
    {"CST_PIS", &TEdicaoItemNFe::CST_PIS},
    {"ALIQ_PIS", &TEdicaoItemNFe::ALIQ_PIS},
    {"CST_COFINS", &TEdicaoItemNFe::CST_COFINS},
    {"ALIQ_COFINS", &TEdicaoItemNFe::ALIQ_COFINS},
    {"COD_PROD_ANP_COMB", &TEdicaoItemNFe::COD_PROD_ANP_COMB},
    {"DESC_ANP_COMB", &TEdicaoItemNFe::DESC_ANP_COMB},
    {"INFO_ADICIONAIS", &TEdicaoItemNFe::INFO_ADICIONAIS},
};

}  // namespace

TAbaImpostosItemNFe::TAbaImpostosItemNFe(TLigacoes ligacoes, QWidget* pai) : QWidget(pai), m_lig(std::move(ligacoes)) {
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(12, 6, 12, 6);
    lblItem = new QLabel(this);
    lblItem->setObjectName(QStringLiteral("lblItem"));
    lblItem->setFont(FonteDoTexto(12, true));
    l->addWidget(lblItem);
    auto* g = new QGridLayout;
    g->setVerticalSpacing(2);
    for (const TCampoAba& c : kCampos) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(c.nome));
        e->setMaxLength(c.tamanho);
        m_campos[QLatin1String(c.nome)] = e;
        // Only the additional text stretches over four columns. Each logical row takes two grid
        // rows, caption above box: row 3 puts its captions on grid row 6 and its boxes on row 7,
        // which is why the fuel's state sits at 6 and 7 in column 4.
        const int span = QLatin1String(c.nome) == QLatin1String("INFO_ADICIONAIS") ? 4 : 1;
        g->addWidget(RotuloDoCampoNFe(QString::fromUtf8(c.rotulo), this), c.linha * 2, c.coluna, 1, span);
        g->addWidget(e, c.linha * 2 + 1, c.coluna, 1, span);
    }
    cbUFCombustivel = new QComboBox(this);
    cbUFCombustivel->setObjectName(QStringLiteral("UF_CON_COMB"));
    cbUFCombustivel->addItem(QString());
    cbUFCombustivel->addItems(SiglasDasUFs());
    g->addWidget(RotuloDoCampoNFe(QStringLiteral("UF de consumo"), this), 6, 4);
    g->addWidget(cbUFCombustivel, 7, 4);
    lblValorICMS = new QLabel(this);
    lblValorICMS->setObjectName(QStringLiteral("lblValorICMS"));
    g->addWidget(RotuloDoCampoNFe(QStringLiteral("Valor do ICMS"), this), 2, 4);
    g->addWidget(lblValorICMS, 3, 4);
    l->addLayout(g);
    // setText does not emit editingFinished, so Mostrar can show the line's stored ICMS without
    // this recalculation replacing it.
    connect(m_campos.at(QStringLiteral("ALIQ_ICMS")), &QLineEdit::editingFinished, this, [this] { RecalcularValorICMS(); });
    auto* botoes = new QHBoxLayout;
    // Both callbacks are called without a test for empty, so the creator of the tab has to supply
    // them.
    btSalvar = CriarBotaoDaFuncao(this, QStringLiteral("Salvar alterações"), QStringLiteral("Grava os impostos deste item"),
                                  [this] { m_lig.Salvar(); }, fnGravar);
    btSalvar->setObjectName(QStringLiteral("btSalvarItem"));
    btVoltar = CriarBotaoDaFuncao(this, QStringLiteral("Voltar aos itens"),
                                  QStringLiteral("Volta para a lista de itens com uma linha nova pronta para o próximo produto"),
                                  [this] { m_lig.Voltar(); }, fnNeutro);
    btVoltar->setObjectName(QStringLiteral("btVoltarItens"));
    botoes->addWidget(btSalvar);
    botoes->addWidget(btVoltar);
    botoes->addStretch(1);
    l->addLayout(botoes);
    l->addStretch(1);
    // Comes last because it writes to the boxes, the labels and the save button, which must all
    // exist by now.
    Mostrar(nullptr);
}

// Null for a name that is not in the map; the fuel's state is a combo kept outside it, so
// UF_CON_COMB gives null as well.
QLineEdit* TAbaImpostosItemNFe::Campo(const QString& nome) const {
    const auto i = m_campos.find(nome);
    return i == m_campos.end() ? nullptr : i->second;
}

void TAbaImpostosItemNFe::Mostrar(const TLinhaNFe* linha) {
    m_temLinha = linha != nullptr;
    const TEdicaoItemNFe e = linha ? EdicaoDoItemNFe(*linha) : TEdicaoItemNFe{};
    for (const auto& [nome, membro] : kValores) m_campos.at(QLatin1String(nome))->setText(e.*membro);
    // findText gives -1 for a state not in the list, and qMax turns that into 0, the blank entry.
    cbUFCombustivel->setCurrentIndex(qMax(0, cbUFCombustivel->findText(e.UF_CON_COMB)));
    lblItem->setText(linha ? QStringLiteral("Item %1 · %2").arg(linha->ITEM).arg(linha->DESCRICAO)
                           : QStringLiteral("Nenhum item escolhido na lista de itens"));
    // The base is copied because RecalcularValorICMS runs later, when only the box's text is at
    // hand.
    m_baseICMS = linha ? linha->BASE_ICMS : Decimal();
    lblValorICMS->setText(linha ? linha->VALOR_ICMS.ComEscala(2).ParaTexto().replace('.', ',') : QString());
    btSalvar->setEnabled(m_temLinha && m_editavel);
}

// The texts go out exactly as typed, with no trimming or conversion, so whoever receives the edit
// has to interpret decimal commas.
TEdicaoItemNFe TAbaImpostosItemNFe::Ler() const {
    TEdicaoItemNFe e;
    for (const auto& [nome, membro] : kValores) e.*membro = m_campos.at(QLatin1String(nome))->text();
    e.UF_CON_COMB = cbUFCombustivel->currentText();
    return e;
}

// The boxes become read-only rather than disabled, so their text can still be selected and copied.
// Mostrar and this method each combine both flags, so they may be called in either order.
void TAbaImpostosItemNFe::SetEditavel(bool editavel) {
    for (const auto& [nome, e] : m_campos) e->setReadOnly(!editavel);
    cbUFCombustivel->setEnabled(editavel);
    m_editavel = editavel;
    btSalvar->setEnabled(editavel && m_temLinha);
}

// Leaving the rate shows the ICMS the rate gives on the line's base.
void TAbaImpostosItemNFe::RecalcularValorICMS() {
    QString t = m_campos.at(QStringLiteral("ALIQ_ICMS"))->text().trimmed();
    // With a comma present the dots are thousands separators: "1.234,5" becomes "1234.5". Without
    // one the dot is the decimal mark, so "18.5" stays as it is.
    if (t.contains(',')) t.remove('.').replace(',', '.');
    const auto aliquota = Decimal::Ler(t);
    // A rate that cannot be read leaves the last value on the label. Only the label changes; the
    // line itself is not touched.
    if (aliquota) lblValorICMS->setText(ValorICMSDoItem(m_baseICMS, *aliquota).ParaTexto().replace('.', ','));
}
