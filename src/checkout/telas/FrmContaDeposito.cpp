/*
 * Builds a small modal window that shows one deposit line with its amount and asks for a bank
 * account. The list is filled from ContasBancarias when the window is built, and the choice
 * reaches m_conta only when it passes the check in btnAvancarClick. The caller runs the dialog and
 * reads Conta() after it was accepted; after a cancel it still gives 0.
 */
#include "checkout/telas/FrmContaDeposito.h"

#include "checkout/LancamentoFinanceiro.h"
#include "core/dialogs/Dialogo.h"
#include "pos/telas/KitPDV.h"
#include "ui/kit/FocoSublinhado.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

TFrmContaDeposito::TFrmContaDeposito(TDados& dados, const QString& descricao, const Decimal& valor, QWidget* dono)
    : QDialog(dono) {
    setObjectName(QStringLiteral("FrmContaDeposito"));
    setWindowTitle(QString::fromUtf8("Conta do Depósito"));
    setModal(true);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(CriarCabecalho(this, QString::fromUtf8("Conta do Depósito"),
                                QString::fromUtf8("Escolha a conta bancária que recebe o depósito desta forma de pagamento.")));
    auto* cartao = new TPainelBS(this);
    cartao->SetRaio(8);
    cartao->SetCorBorda(0xDEE2E6);
    auto* cv = new QVBoxLayout(cartao);
    cv->addWidget(new QLabel(QStringLiteral("%1 · R$ %2").arg(descricao, FormatarValorDigitado(valor)), cartao));
    cv->addWidget(new QLabel(QStringLiteral("Conta de Destino:"), cartao));
    cbConta = new QComboBox(cartao);
    cbConta->setObjectName(QStringLiteral("cbConta"));
    // The blank first entry carries code 0, so the window opens with no account chosen and the
    // user has to pick one. btnAvancarClick turns this entry down.
    cbConta->addItem(QString(), 0);
    for (const TContaBancaria& c : ContasBancarias(dados)) cbConta->addItem(c.Descricao, c.Codigo);
    cv->addWidget(cbConta);
    auto* margem = new QVBoxLayout;
    margem->setContentsMargins(14, 14, 14, 14);
    margem->addWidget(cartao);
    v->addLayout(margem, 1);
    auto* rodape = new TRodapeBS(this);
    rodape->setFixedHeight(56);
    auto* avancar = new TBotaoPDV(rodape);
    avancar->setObjectName(QStringLiteral("btnAvancar"));
    avancar->SetTecla(QStringLiteral("F4"));
    avancar->SetLegenda(QStringLiteral("Concluir"));
    avancar->SetFuncao(fnGravar);
    avancar->SetLado(ldDireita);
    auto* voltar = new TBotaoPDV(rodape);
    voltar->setObjectName(QStringLiteral("btnVoltar"));
    voltar->SetTecla(QStringLiteral("F5"));
    voltar->SetLegenda(QStringLiteral("Cancelar"));
    voltar->SetFuncao(fnCancelar);
    voltar->SetLado(ldDireita);
    connect(avancar, &TBotaoBS::clicked, this, &TFrmContaDeposito::btnAvancarClick);
    connect(voltar, &TBotaoBS::clicked, this, &QDialog::reject);
    v->addWidget(rodape);
    resize(596, 232);
    InstalarFocoSublinhado(this);
}

void TFrmContaDeposito::btnAvancarClick() {
    // Both the text and the code are checked, so neither the blank entry nor an account with a
    // code of 0 or less can be accepted. On refusal the window stays open and m_conta is
    // untouched.
    if (cbConta->currentText().trimmed().isEmpty() || cbConta->currentData().toInt() <= 0) {
        Avisar(QStringLiteral("Falta preencher"), QStringLiteral("Informe a conta de destino!"));
        return;
    }
    m_conta = cbConta->currentData().toInt();
    accept();
}

// F4 and F5 match the keys drawn on the footer buttons. Other keys go on to QDialog, which is what
// makes Esc reject the window.
void TFrmContaDeposito::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F4) return btnAvancarClick();
    if (e->key() == Qt::Key_F5) return reject();
    QDialog::keyPressEvent(e);
}
