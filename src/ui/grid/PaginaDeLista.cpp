/*
 * Builds the list page of a register window and turns its input into callbacks: typing and title
 * clicks end in AoListar, the buttons and a double click on a row in AoNovo, AoAlterar or AoSair.
 * The chosen order lives in m_porCodigo and m_decrescente, which Ordenar updates before it calls
 * AoListar; Mostrar then loads a query's rows and marks the ordered title. The rights are kept
 * only as the hidden state of the two buttons, which PodeIncluir and PodeEditar read back.
 */
#include "ui/grid/PaginaDeLista.h"

#include "core/data/Permissoes.h"
#include "core/log/Log.h"
#include "platform/base/Excecao.h"
#include "platform/db/Consulta.h"
#include "ui/grid/Grade.h"
#include "ui/grid/ModeloConsulta.h"
#include "ui/kit/Botao.h"
#include "ui/kit/Rodape.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QValidator>
#include <QVBoxLayout>

namespace {
// Typing in upper case, whatever the keyboard sends.
class TValidadorMaiusculas : public QValidator {
public:
    using QValidator::QValidator;
    // Rewrites the text in place and accepts it, so a lower-case letter is converted instead of
    // refused: "ab1" becomes "AB1".
    State validate(QString& texto, int&) const override {
        texto = texto.toUpper();
        return Acceptable;
    }
};
}  // namespace

TPaginaDeLista::TPaginaDeLista(QWidget* pai, const QString& tituloDoCodigo, const QString& dicaNovo, const QString& dicaAlterar,
                               int busca, bool maiusculas)
    : QWidget(pai), m_tituloDoCodigo(tituloDoCodigo) {
    m_corpo = new QVBoxLayout(this);
    m_corpo->setContentsMargins(16, 10, 16, 0);
    lblLoc = new QLabel(this);
    lblLoc->setObjectName(QStringLiteral("lblLoc"));
    m_corpo->addWidget(lblLoc);
    edtLoc = new QLineEdit(this);
    edtLoc->setObjectName(QStringLiteral("edtLoc"));
    edtLoc->setMaxLength(busca);
    if (maiusculas) edtLoc->setValidator(new TValidadorMaiusculas(edtLoc));
    edtLoc->installEventFilter(this);
    // The callbacks are tested when they fire, not here, so the window may assign them after
    // building the page.
    connect(edtLoc, &QLineEdit::textChanged, this, [this] {
        if (AoListar) AoListar();
    });
    m_corpo->addWidget(edtLoc);
    modelo = new TModeloConsulta(this);
    modelo->SetSomenteLeitura(true);
    grade = new TGradeBS(this);
    grade->setObjectName(QStringLiteral("grade"));
    // The grid's own sorting stays off because the order comes from listing again; the title click
    // below goes to Ordenar instead.
    grade->setSortingEnabled(false);
    grade->SetSomenteLeitura(true);
    grade->setModel(modelo);
    connect(grade->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int s) {
        if (s <= 1) Ordenar(s == 0);
    });
    connect(grade, &QAbstractItemView::doubleClicked, this, [this] {
        // A double click does not pass through the button, so the right has to be checked here.
        if (PodeEditar() && AoAlterar) AoAlterar();
    });
    m_corpo->addWidget(grade, 1);
    auto* rodape = new TRodapeBS(this);
    rodape->setFixedHeight(60);
    btNovo = CriarBotaoDaFuncao(rodape, QString::fromUtf8("F2 · Novo"), dicaNovo, [this] { if (AoNovo) AoNovo(); }, fnNovo);
    btNovo->setObjectName(QStringLiteral("btNovo"));
    btAlterar = CriarBotaoDaFuncao(rodape, QString::fromUtf8("F3 · Alterar"), dicaAlterar, [this] { if (AoAlterar) AoAlterar(); },
                                   fnEditar);
    btAlterar->setObjectName(QStringLiteral("btAlterar"));
    CriarBotaoDaFuncao(rodape, QString::fromUtf8("ESC · Sair"), QStringLiteral("Fecha a tela"), [this] { if (AoSair) AoSair(); }, fnSair);
    m_corpo->addWidget(rodape);
}

void TPaginaDeLista::InserirAntesDaLista(QWidget* w) { m_corpo->insertWidget(m_corpo->indexOf(grade), w); }

void TPaginaDeLista::AplicarDireitos(bool incluir, bool editar) {
    btNovo->setVisible(incluir);
    btAlterar->setVisible(editar);
}

void TPaginaDeLista::CarregarDireitos(TDados& dados, const QString& chave, const QString& tela, const QString& area) {
    try {
        Habilitacoes(dados, chave, tela);
        // Both answers are obtained before AplicarDireitos runs, so an exception in the second
        // cannot leave one button already changed.
        AplicarDireitos(PodeNoBotao(dados, "INCLUIR"), PodeNoBotao(dados, "EDITAR"));
    } catch (const std::exception& e) {
        LogAviso(area, QStringLiteral("direitos da tela"), MensagemDaExcecao(e));
        AplicarDireitos(false, false);
    }
}

// Hidden buttons ignore their keys and the double click.
bool TPaginaDeLista::PodeIncluir() const { return !btNovo->isHidden(); }
// isHidden() reports only an explicit hide; isVisible() would also be false while the page itself
// is not on screen.
bool TPaginaDeLista::PodeEditar() const { return !btAlterar->isHidden(); }

void TPaginaDeLista::Ordenar(bool porCodigo) {
    // The direction turns only when the same order is asked again and the list has rows. By code
    // ascending, a click on the first title gives descending, another gives ascending, and a click
    // on the second starts the description ascending.
    m_decrescente = porCodigo == m_porCodigo && modelo->rowCount() > 0 ? !m_decrescente : false;
    m_porCodigo = porCodigo;
    // With signals on, clear() would fire textChanged and list once more before the call below.
    edtLoc->blockSignals(true);
    edtLoc->clear();
    edtLoc->blockSignals(false);
    lblLoc->setText(QStringLiteral("F6 | Localizar <<") + (porCodigo ? m_tituloDoCodigo : QString::fromUtf8("Descrição")) +
                    QStringLiteral(">>"));
    if (AoListar) AoListar();
    edtLoc->setFocus();
}

void TPaginaDeLista::Mostrar(TConsulta& q, const QStringList& titulos, const QList<int>& larguras, const QString& codigo) {
    modelo->Carregar(q);
    for (int i = 0; i < grade->QtdColunas() && i < titulos.size(); ++i) {
        const bool ordem = i < 2 && (i == 0) == m_porCodigo;
        grade->Coluna(i)->SetTitulo(ordem ? QStringLiteral(">>") + titulos[i] : titulos[i]);
        if (i < larguras.size()) grade->Coluna(i)->SetLargura(larguras[i]);
    }
    // Codes are compared trimmed. Without a match row 0 stays chosen; if a code repeats, its last
    // row wins.
    int linha = 0;
    for (int r = 0; r < modelo->rowCount(); ++r)
        if (modelo->Valor(r, 0).toString().trimmed() == codigo.trimmed()) linha = r;
    if (modelo->rowCount() > 0) grade->setCurrentIndex(modelo->index(linha, 1));
}

QVariant TPaginaDeLista::CodigoAtual() const {
    const QModelIndex i = grade->currentIndex();
    if (!i.isValid() || i.row() >= modelo->rowCount()) return {};
    return modelo->Valor(i.row(), 0);
}

bool TPaginaDeLista::eventFilter(QObject* o, QEvent* e) {
    if (o == edtLoc && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Up || k->key() == Qt::Key_Down) {
            // With no current row, row() is -1: Down goes to row 0, while Up gives -2 and is
            // ignored. Both keys are consumed either way, so the search field never sees them.
            const int r = grade->currentIndex().row() + (k->key() == Qt::Key_Up ? -1 : 1);
            if (r >= 0 && r < modelo->rowCount()) grade->setCurrentIndex(modelo->index(r, 1));
            return true;
        }
        // Only printable non-digits are swallowed; Backspace, Enter and the like carry no
        // printable text and pass.
        const QString t = k->text();
        if (BuscaSoDeDigitos && BuscaSoDeDigitos() && !t.isEmpty() && t[0].isPrint() && !t[0].isDigit()) return true;
    }
    return QWidget::eventFilter(o, e);
}
