/*
 * Takes a discount for one item as a percentage or as an amount and keeps the two fields in step.
 * An edit in either runs its handler, which works out the other field from m_preco and then
 * refreshes the labels. The amount is the answer: Valor reads it from the field after the dialog
 * closes, and leaving sets it to zero. m_guarda stops the handlers from answering each other, and
 * m_saindo silences the percentage check while the window closes.
 */
#include "pos/telas/frmdesconhecido.h"

#include "core/dialogs/Dialogo.h"
#include "pos/ValoresItemPDV.h"
#include "ui/kit/Botao.h"
#include "ui/kit/FocoSublinhado.h"
#include "ui/kit/Painel.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {
const QLocale& Brasil() {
    static const QLocale l(QLocale::Portuguese, QLocale::Brazil);
    return l;
}
QString Valor2(const Decimal& v) { return Brasil().toString(v.ParaDouble(), 'f', 2); }
// Dots are thousands separators and are removed before reading: "1.234,50" is read as "1234,50".
// Text that cannot be read, such as an empty field, counts as zero.
Decimal Lido(const QString& texto) { return LerValorDigitado(QString(texto).remove(QLatin1Char('.'))).value_or(Decimal()); }
// Digits and one decimal comma.
QLineEdit* CampoDeValor(QWidget* dono, const QString& nome) {
    auto* e = new QLineEdit(QStringLiteral("0,00"), dono);
    e->setObjectName(nome);
    e->setAlignment(Qt::AlignRight);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*,?[0-9]{0,2}")), e));
    return e;
}
TBotaoBS* Botao(QWidget* dono, const QString& nome, const QString& legenda, const QString& dica, TEstiloBotao estilo) {
    auto* b = new TBotaoBS(dono);
    b->setObjectName(nome);
    b->SetCaption(legenda);
    b->setToolTip(dica);
    b->SetEstilo(estilo);
    b->setFixedSize(130, 36);
    return b;
}
const Decimal kCem = Decimal::DeInteiro(100);
}

Tfrmdesconhecido::Tfrmdesconhecido(const Decimal& preco_atual, const Decimal& limite_percentual, QWidget* dono)
    : QDialog(dono), m_preco(preco_atual), m_limite(limite_percentual) {
    setObjectName(QStringLiteral("frmdesconhecido"));
    setWindowTitle(QStringLiteral("Desconto no item"));
    setModal(true);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 16);
    v->addWidget(CriarCabecalho(this, QStringLiteral("Desconto no item"), QString()));
    auto* campos = new QFormLayout;
    campos->setContentsMargins(24, 16, 24, 8);
    edtPercentual = CampoDeValor(this, QStringLiteral("edtPercentual"));
    edtValor = CampoDeValor(this, QStringLiteral("edtValor"));
    campos->addRow(QStringLiteral("Percentual %"), edtPercentual);
    campos->addRow(QStringLiteral("Valor R$"), edtValor);
    lblPrecoAtual = new QLabel(this);
    lblPrecoAtual->setObjectName(QStringLiteral("lblPrecoAtual"));
    lblPrecoFinal = new QLabel(this);
    lblPrecoFinal->setObjectName(QStringLiteral("lblPrecoFinal"));
    lblPrecoFinal->setStyleSheet(QStringLiteral("color: #198754; font-weight: bold;"));
    lblLimite = new QLabel(this);
    lblLimite->setObjectName(QStringLiteral("lblLimite"));
    lblLimite->setStyleSheet(QStringLiteral("color: #B98900;"));
    campos->addRow(QString(), lblPrecoAtual);
    campos->addRow(QString::fromUtf8("Preço com desconto"), lblPrecoFinal);
    campos->addRow(QString(), lblLimite);
    v->addLayout(campos);
    v->addStretch();
    auto* rodape = new QHBoxLayout;
    rodape->setContentsMargins(24, 0, 24, 0);
    rodape->addStretch();
    auto* sair = Botao(this, QStringLiteral("btSair"), QString::fromUtf8("ESC · Sair"), QString::fromUtf8("Fecha sem mexer no preço"),
                       ebSecundario);
    auto* aplicar = Botao(this, QStringLiteral("btAplicar"), QString::fromUtf8("F10 · Aplicar"),
                          QStringLiteral("Aplica o desconto neste item"), ebPrimario);
    connect(sair, &TBotaoBS::clicked, this, &Tfrmdesconhecido::Sair);
    connect(aplicar, &TBotaoBS::clicked, this, &Tfrmdesconhecido::Aplicar);
    rodape->addWidget(sair);
    rodape->addWidget(aplicar);
    v->addLayout(rodape);
    // textEdited reports only the operator's typing, so the setText calls in the handlers do not
    // start the opposite calculation.
    connect(edtPercentual, &QLineEdit::textEdited, this, [this] { PercentualMudou(); });
    connect(edtValor, &QLineEdit::textEdited, this, [this] { ValorMudou(); });
    edtPercentual->installEventFilter(this);
    edtValor->installEventFilter(this);
    resize(440, 300);
    InstalarFocoSublinhado(this);
}

Decimal Tfrmdesconhecido::Valor() const { return Lido(edtValor->text()); }

// The percentage is capped at 100 for the sum only. The typed text is left alone, so
// PercentualAcimaDoLimite can still refuse it. With a price of 80,00, typing 12,5 gives 80 x 12,5
// / 100 = 10,00.
void Tfrmdesconhecido::PercentualMudou() {
    if (m_guarda) return;
    m_guarda = true;
    Decimal p = Lido(edtPercentual->text());
    if (p > kCem) p = kCem;
    edtValor->setText(Valor2(ArredondaABNT((m_preco * p).Dividido(kCem, 10), 2)));
    m_guarda = false;
    AtualizarRotulos();
}

// An amount above the price is rewritten as the price, so the discount never exceeds it here. With
// a price of 30,00, an amount of 10,00 gives 33,33%; the amount stays as typed and is not
// recalculated from the rounded percentage.
void Tfrmdesconhecido::ValorMudou() {
    if (m_guarda) return;
    m_guarda = true;
    Decimal v = Lido(edtValor->text());
    if (v > m_preco) {
        v = m_preco;
        edtValor->setText(Valor2(v));
    }
    // A price of zero gives 0% and avoids a division by zero.
    const Decimal p = m_preco > Decimal() ? ArredondaABNT((v * kCem).Dividido(m_preco, 10), 2) : Decimal();
    edtPercentual->setText(Valor2(p));
    m_guarda = false;
    AtualizarRotulos();
}

void Tfrmdesconhecido::AtualizarRotulos() {
    Decimal final = m_preco - Valor();
    if (final < Decimal()) final = Decimal();
    lblPrecoFinal->setText(QStringLiteral("R$ ") + Valor2(final));
    lblPrecoAtual->setText(QString::fromUtf8("Preço atual  R$ ") + Valor2(m_preco));
    const Decimal p = Lido(edtPercentual->text());
    QString limite;
    // A limit of zero or less means no notice, and a percentage equal to the limit is still within
    // it. The notice only informs; it does not stop Aplicar.
    if (m_limite > Decimal() && p > m_limite) {
        // Trims the limit for display: "12,50" becomes "12,5" and "10,00" becomes "10". The two
        // decimals guarantee a comma, which stops the loop before it reaches the zeros of the
        // whole part.
        QString t = Brasil().toString(m_limite.ParaDouble(), 'f', 2);
        while (t.endsWith(QLatin1Char('0'))) t.chop(1);
        if (t.endsWith(QLatin1Char(','))) t.chop(1);
        limite = QString::fromUtf8("Acima do máximo da empresa (") + t + QString::fromUtf8("%)  ·  vai pedir supervisor");
    }
    lblLimite->setText(limite);
}

// The limit tested here is 100%, not the company's. True means the percentage was refused: the
// operator has been told and the field is selected for retyping.
bool Tfrmdesconhecido::PercentualAcimaDoLimite() {
    if (Lido(edtPercentual->text()) <= kCem) return false;
    Avisar(QString::fromUtf8("Atenção"), QString::fromUtf8("O desconto não pode passar de 100%."));
    edtPercentual->setFocus();
    edtPercentual->selectAll();
    return true;
}

// Runs the percentage calculation once so the price labels are filled before anything is typed.
void Tfrmdesconhecido::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    PercentualMudou();
    edtPercentual->setFocus();
    edtPercentual->selectAll();
}

// Enter walks the form: from the percentage to the amount, if the percentage passes, and from the
// amount to Aplicar. The key is consumed so the dialog does not also act on it. Leaving the
// percentage field by other means runs the same check, but the focus event itself is passed on.
bool Tfrmdesconhecido::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            if (o == edtPercentual) {
                if (!PercentualAcimaDoLimite()) edtValor->setFocus();
            } else {
                Aplicar();
            }
            return true;
        }
    } else if (e->type() == QEvent::FocusOut && o == edtPercentual && !m_saindo && isVisible()) {
        PercentualAcimaDoLimite();
    }
    return QDialog::eventFilter(o, e);
}

void Tfrmdesconhecido::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F10) {
        Aplicar();
        return;
    }
    QDialog::keyPressEvent(e);
}

// m_saindo is set before accept because closing the window can take the focus from the percentage
// field, which would run its check again.
void Tfrmdesconhecido::Aplicar() {
    if (PercentualAcimaDoLimite()) return;
    m_saindo = true;
    accept();
}

// Zeroes the amount so that Valor gives no discount after leaving. The base class reject is called
// by name, since the override below leads back here and would recurse without end.
void Tfrmdesconhecido::Sair() {
    m_saindo = true;
    m_guarda = true;
    edtValor->setText(QStringLiteral("0,00"));
    QDialog::reject();
}

// Esc, the window's close: the same as "ESC · Sair".
void Tfrmdesconhecido::reject() { Sair(); }
