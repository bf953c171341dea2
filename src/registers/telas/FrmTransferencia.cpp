/*
 * Asks for two accounts, a date and an amount, and passes them to the global Transferir, which
 * decides and writes. The destination list is rebuilt whenever the origin changes, so the same
 * account cannot be picked on both sides. A refusal or an error keeps the dialog open with the
 * fields as typed. Success, or a no to the confirmation, closes it.
 */
#include "registers/telas/FrmTransferencia.h"

#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "platform/base/Relogio.h"
#include "registers/LivroCaixa.h"
#include "ui/kit/Botao.h"
#include "ui/kit/Tema.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {
const QString kFinanceiro = QStringLiteral("Financeiro");

TBotaoBS* Botao(QWidget* dono, const char* nome, const QString& legenda, TEstiloBotao estilo) {
    auto* b = new TBotaoBS(dono);
    b->setObjectName(QLatin1String(nome));
    b->SetCaption(legenda);
    b->SetEstilo(estilo);
    b->setFixedSize(150, 36);
    return b;
}
}  // namespace

TfrmTransferencia::TfrmTransferencia(TDados& dados, QWidget* dono) : QDialog(dono), m_dados(dados) {
    setObjectName(QStringLiteral("frmTransferencia"));
    setWindowTitle(QString::fromUtf8("Transferência entre Contas"));
    setModal(true);
    auto* caixa = new QVBoxLayout(this);
    caixa->setContentsMargins(24, 20, 24, 16);
    auto* titulo = new QLabel(QString::fromUtf8("Transferência entre Contas"), this);
    titulo->setFont(FonteDoTexto(18, true));
    auto* subtitulo = new QLabel(QString::fromUtf8("Tira o valor de uma conta e lança na outra, na data informada."), this);
    subtitulo->setStyleSheet(QStringLiteral("color: #6C757D;"));
    caixa->addWidget(titulo);
    caixa->addWidget(subtitulo);

    auto* campos = new QFormLayout;
    cbOrigem = new QComboBox(this);
    cbOrigem->setObjectName(QStringLiteral("cbOrigem"));
    cbDestino = new QComboBox(this);
    cbDestino->setObjectName(QStringLiteral("cbDestino"));
    edEmissao = new QDateEdit(Relogio::Agora().date(), this);
    edEmissao->setObjectName(QStringLiteral("edEmissao"));
    edEmissao->setCalendarPopup(true);
    edEmissao->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    edValor = new QLineEdit(QStringLiteral("0,00"), this);
    edValor->setObjectName(QStringLiteral("edValor"));
    // Restricts typing to digits and commas only; it does not check that the text forms an amount,
    // such as one with two commas.
    edValor->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9,]*")), edValor));
    campos->addRow(QStringLiteral("Conta de Origem"), cbOrigem);
    campos->addRow(QStringLiteral("Conta de Destino"), cbDestino);
    campos->addRow(QString::fromUtf8("Data de Emissão"), edEmissao);
    campos->addRow(QStringLiteral("Valor"), edValor);
    caixa->addLayout(campos);
    caixa->addStretch();

    auto* rodape = new QHBoxLayout;
    rodape->addStretch();
    auto* btSair = Botao(this, "btSair", QString::fromUtf8("ESC · Sair"), ebSecundario);
    btTransferir = Botao(this, "btTransferir", QString::fromUtf8("F2 · Transferir"), ebPrimario);
    connect(btSair, &TBotaoBS::clicked, this, &QDialog::reject);
    connect(btTransferir, &TBotaoBS::clicked, this, &TfrmTransferencia::Transferir);
    rodape->addWidget(btSair);
    rodape->addWidget(btTransferir);
    caixa->addLayout(rodape);
    resize(520, 320);

    // Both pickers start empty.
    for (const auto& [codigo, nome] : ContasParaLancamento(m_dados)) cbOrigem->addItem(nome, codigo);
    // Adding the first item selects it, so the choice is cleared here, before the signal is
    // connected.
    cbOrigem->setCurrentIndex(-1);
    connect(cbOrigem, &QComboBox::currentIndexChanged, this, [this] { MontarDestinos(); });
    // The handler has not run yet, so the first destination list is built directly.
    MontarDestinos();
}

// The destination list is the accounts without the chosen origin.
void TfrmTransferencia::MontarDestinos() {
    // With no origin chosen the data is empty and becomes 0.
    const int origem = cbOrigem->currentData().toInt();
    cbDestino->clear();
    for (const auto& [codigo, nome] : ContasParaLancamento(m_dados))
        if (codigo != origem) cbDestino->addItem(nome, codigo);
    // Every rebuild drops the destination picked earlier, so changing the origin means choosing
    // the destination again.
    cbDestino->setCurrentIndex(-1);
}

void TfrmTransferencia::Transferir() {
    // F2 calls this slot directly and would get past a disabled button, so the state is checked
    // here as well.
    if (!btTransferir->isEnabled()) return;
    if (!Confirmar(QString::fromUtf8("Confirmação"), QString::fromUtf8("Deseja realmente fazer transferência?"))) {
        // Answering no gives up the whole transfer: the dialog closes and nothing is written.
        reject();
        return;
    }
    TPedidoTransferencia p;
    // An empty picker is sent as code 0, and the amount goes as typed text, for example "12,50".
    // Neither is checked here; a refusal comes back from the call below.
    p.Origem = cbOrigem->currentIndex() < 0 ? 0 : cbOrigem->currentData().toInt();
    p.NomeOrigem = cbOrigem->currentText();
    p.Destino = cbDestino->currentIndex() < 0 ? 0 : cbDestino->currentData().toInt();
    p.NomeDestino = cbDestino->currentText();
    p.Emissao = edEmissao->date();
    p.Valor = edValor->text();
    btTransferir->setEnabled(false);
    try {
        // The leading :: is required: inside the class the plain name finds this slot, which takes
        // no arguments.
        const TRecusa r = ::Transferir(m_dados, p);
        // Enabled again before the refusal is shown, so the user can correct the field and retry.
        // The catch below does the same, as an exception skips this line.
        btTransferir->setEnabled(true);
        if (!r.Vazia()) {
            Avisar(r.Titulo, r.Mensagem);
            // The refusal names the field at fault, and the cursor goes there; with any other name
            // the focus is left alone.
            if (r.Campo == QLatin1String("origem")) cbOrigem->setFocus();
            if (r.Campo == QLatin1String("destino")) cbDestino->setFocus();
            if (r.Campo == QLatin1String("valor")) edValor->setFocus();
            return;
        }
    } catch (const std::exception& e) {
        btTransferir->setEnabled(true);
        LogErro(kFinanceiro, QStringLiteral("transferencia nao realizada"), MensagemDaExcecao(e));
        // The user gets a general message, while the detail of the exception goes to the log.
        Avisar(QString::fromUtf8("Atenção"), QString::fromUtf8("Transferência não foi realizada! "));
        return;
    }
    InformarSucesso(QStringLiteral("Pronto"), QString::fromUtf8("Transferência realizada com sucesso!"));
    accept();
}

void TfrmTransferencia::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F2) {
        Transferir();
        return;
    }
    // Enter moves to the next field instead of reaching QDialog, where it could press a default
    // button. Esc is not handled here and goes on to QDialog, which rejects.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(e);
}
