#include "fiscal/files/telas/FrmPreValidacaoSped.h"

#include "core/dialogs/Dialogo.h"
#include "fiscal/files/efd/GeracaoSpedFiscal.h"

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFrmPreValidacaoSped::TFrmPreValidacaoSped(const QList<TInconsistencia>& pendencias, QWidget* dono, TArquivoSped arquivo)
    : QDialog(dono)
{
    const bool contribuicoes = arquivo == TArquivoSped::Contribuicoes;
    setObjectName(QStringLiteral("frmPreValidacaoSped"));
    setWindowTitle((contribuicoes ? QStringLiteral("Pre-validacao SPED Contribuições - %1 pendencia(s)")
                                  : QStringLiteral("Pre-validacao SPED - %1 pendencia(s)")).arg(pendencias.size()));
    resize(900, 600);
    auto* caixa = new QVBoxLayout(this);
    caixa->setContentsMargins(0, 0, 0, 0);
    caixa->setSpacing(0);
    auto* topo = new QLabel(QStringLiteral("Foram detectadas inconsistencias nos dados que podem causar erros no PVA.\n"
                                           "O sistema corrige o que e seguro, mas o ideal e ajustar o cadastro%1. "
                                           "Voce pode gerar o SPED mesmo assim.")
                                .arg(contribuicoes ? QString() : QStringLiteral(" usando os SQLs abaixo")),
                            this);
    topo->setObjectName(QStringLiteral("lbPreValidacao"));
    topo->setWordWrap(true);
    topo->setFixedHeight(56);
    topo->setContentsMargins(12, 4, 12, 4);
    topo->setStyleSheet(QStringLiteral("background: #FAF0E8; font-size: 9pt;"));
    caixa->addWidget(topo);
    memo = new QPlainTextEdit(this);
    memo->setObjectName(QStringLiteral("memoPendencias"));
    memo->setReadOnly(true);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont fixa = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixa.setPointSize(9);
    memo->setFont(fixa);
    memo->setPlainText(GeracaoSpedFiscal::TextoDasPendencias(pendencias));
    caixa->addWidget(memo, 1);
    auto* rodape = new QWidget(this);
    rodape->setFixedHeight(48);
    auto* linha = new QHBoxLayout(rodape);
    linha->setContentsMargins(9, 9, 12, 9);
    btCopiar = new QPushButton(QStringLiteral("Copiar pendencias"), rodape);
    btCopiar->setObjectName(QStringLiteral("btCopiar"));
    btCopiar->setFixedSize(160, 30);
    btCopiar->setAutoDefault(false);
    btCancelar = new QPushButton(QStringLiteral("Cancelar - vou corrigir"), rodape);
    btCancelar->setObjectName(QStringLiteral("btCancelar"));
    btCancelar->setFixedSize(180, 30);
    btCancelar->setAutoDefault(false);
    btGerar = new QPushButton(QStringLiteral("Gerar mesmo assim"), rodape);
    btGerar->setObjectName(QStringLiteral("btGerar"));
    btGerar->setFixedSize(180, 30);
    btGerar->setDefault(true);
    linha->addWidget(btCopiar);
    linha->addStretch(1);
    linha->addWidget(btCancelar);
    linha->addWidget(btGerar);
    caixa->addWidget(rodape);
    connect(btCopiar, &QPushButton::clicked, this, [this] {
        QApplication::clipboard()->setText(memo->toPlainText());
        Avisar(QStringLiteral("Atenção"), QStringLiteral("Pendencias copiadas para a area de transferencia."));
    });
    connect(btCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(btGerar, &QPushButton::clicked, this, &QDialog::accept);
    btGerar->setFocus();
}

bool TFrmPreValidacaoSped::Perguntar(const QList<TInconsistencia>& pendencias, QWidget* dono, TArquivoSped arquivo)
{
    TFrmPreValidacaoSped janela(pendencias, dono, arquivo);
    return janela.exec() == QDialog::Accepted;
}
