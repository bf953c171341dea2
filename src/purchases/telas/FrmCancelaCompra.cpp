#include "purchases/telas/FrmCancelaCompra.h"

#include "registers/telas/PecasDasTelas.h"
#include "ui/kit/Botao.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"
#include "ui/kit/Tema.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

TfrmCancelaCompra::TfrmCancelaCompra(QWidget* dono) : QDialog(dono) {
    setObjectName(QStringLiteral("frmCancelaCompra"));
    setWindowTitle(QStringLiteral("Cancelar a compra"));
    setModal(true);
    setFont(FonteDoTexto(12));
    resize(640, 520);
    auto* caixa = new QVBoxLayout(this);
    caixa->setContentsMargins(0, 0, 0, 0);
    caixa->addWidget(CriarCabecalho(this, windowTitle(), QStringLiteral("O motivo fica gravado na compra, com quem cancelou e quando.")));
    auto* corpo = new QVBoxLayout;
    corpo->setContentsMargins(20, 10, 20, 10);
    corpo->addWidget(new QLabel(QStringLiteral("Motivo do cancelamento"), this));
    mmMotivo = Nomeado(new QPlainTextEdit(this), "mmMotivo");
    mmMotivo->setFixedHeight(90);
    mmMotivo->setTabChangesFocus(true);
    corpo->addWidget(mmMotivo);
    lbContador = Nomeado(new QLabel(this), "lbContador");
    lbContador->setAlignment(Qt::AlignRight);
    corpo->addWidget(lbContador);
    auto* desfaz = new QLabel(QString::fromUtf8("Cancelar desfaz:\n"
                                                "• Devolve ao fornecedor a quantidade que entrou: estoque, grade e uma linha no kardex.\n"
                                                "• O custo e o preço de venda dos produtos voltam ao valor que tinham antes desta compra.\n"
                                                "• Apaga os títulos ainda em aberto no contas a pagar e tira do caixa a entrada paga em dinheiro.\n"
                                                "• Tudo numa operação só: se qualquer passo falhar, nada é alterado."),
                              this);
    desfaz->setWordWrap(true);
    corpo->addWidget(desfaz);
    auto* nota = new QLabel(QString::fromUtf8("Parcela já baixada bloqueia o cancelamento — estorne a baixa no contas a pagar antes. Uma "
                                              "compra cancelada pode ser reaberta pelo F3 · Alterar, que devolve o estoque."),
                            this);
    nota->setWordWrap(true);
    nota->setFont(FonteDoTexto(11));
    corpo->addWidget(nota);
    corpo->addWidget(new QLabel(QStringLiteral("ESC fecha sem cancelar nada."), this));
    corpo->addStretch();
    caixa->addLayout(corpo, 1);
    auto* barra = CriarRodape(this);
    barra->setFixedHeight(64);
    btConfirmar = CriarBotaoDaFuncao(barra, QStringLiteral("Confirmar cancelamento"), QStringLiteral("Cancela a compra com este motivo"),
                                     [this] {
                                         if (!Motivo().isEmpty()) accept();
                                     },
                                     fnExcluir);
    btConfirmar->setObjectName(QStringLiteral("btConfirmar"));
    btConfirmar->SetEstilo(ebPerigo);
    CriarBotaoDaFuncao(barra, QString::fromUtf8("ESC · Fechar"), QStringLiteral("Fecha sem cancelar nada"), [this] { reject(); }, fnSair);
    caixa->addWidget(barra);
    connect(mmMotivo, &QPlainTextEdit::textChanged, this, [this] { AoDigitar(); });
    AoDigitar();
    mmMotivo->setFocus();
}

QString TfrmCancelaCompra::Motivo() const { return mmMotivo->toPlainText().trimmed(); }

// No line breaks and at most 200 characters, whatever was typed or pasted.
void TfrmCancelaCompra::AoDigitar() {
    QString texto = mmMotivo->toPlainText();
    QString limpo = texto;
    limpo.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    limpo = limpo.left(kTamanhoMaximo);
    if (limpo != texto) {
        const QSignalBlocker bloqueio(mmMotivo);
        mmMotivo->setPlainText(limpo);
        mmMotivo->moveCursor(QTextCursor::End);
    }
    lbContador->setText(QStringLiteral("%1 de %2").arg(Motivo().size()).arg(kTamanhoMaximo));
    btConfirmar->setEnabled(!Motivo().isEmpty());
}

void TfrmCancelaCompra::keyPressEvent(QKeyEvent* e) {
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !mmMotivo->hasFocus()) {
        if (btConfirmar->isEnabled()) accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

bool TfrmCancelaCompra::Pedir(QString& motivo, QWidget* dono) {
    TfrmCancelaCompra janela(dono);
    if (janela.exec() != QDialog::Accepted || janela.Motivo().isEmpty()) return false;
    motivo = janela.Motivo();
    return true;
}
