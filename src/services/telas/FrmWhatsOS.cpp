#include "services/telas/FrmWhatsOS.h"

#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "platform/base/Excecao.h"
#include "services/OSController.h"
#include "services/os/EdicaoOS.h"
#include "ui/kit/FocoSublinhado.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"
#include "ui/kit/Tema.h"
#include "ui/reports/WhatsApp.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFileInfo>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

TfrmWhatsOS::TfrmWhatsOS(TDados& dados, int os, const QString& evento, const QString& anexo, QWidget* dono)
    : QDialog(dono), m_dados(dados), m_os(os), m_anexo(anexo) {
    setObjectName(QStringLiteral("frmWhatsOS"));
    setWindowTitle(QStringLiteral("WhatsApp ao cliente"));
    setModal(true);
    setFont(FonteDoTexto(12));
    resize(620, 560);
    const TCabecalhoOS c = LerCabecalhoOS(dados, os);
    m_nome = c.Nome;
    auto* caixa = new QVBoxLayout(this);
    caixa->setContentsMargins(0, 0, 0, 0);
    caixa->addWidget(CriarCabecalho(this, QStringLiteral("WhatsApp ao cliente"), {}));
    auto* area = new QWidget(this);
    auto* col = new QVBoxLayout(area);
    col->setContentsMargins(16, 8, 16, 8);
    lblTitulo = new QLabel(QStringLiteral("OS %1  ·  %2").arg(os).arg(c.Nome), area);
    lblTitulo->setObjectName(QStringLiteral("lblTitulo"));
    lblTitulo->setFont(FonteDoTexto(13, true));
    lblStatus = new QLabel(area);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setAlignment(Qt::AlignRight);
    const bool ativo = TWhatsApp::ServidorAtivo();
    lblStatus->setText(ativo ? QStringLiteral("Falador conectado") : QStringLiteral("Falador fechado - a mensagem fica na fila"));
    lblStatus->setStyleSheet(ativo ? QStringLiteral("color: #198754;") : QStringLiteral("color: #8B0000;"));
    edtNumero = new QLineEdit(TOSController::TelefoneClienteOS(dados, os), area);
    edtNumero->setObjectName(QStringLiteral("edtNumero"));
    edtNumero->setMaxLength(15);
    edtNumero->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edtNumero));
    edtNumero->setToolTip(QStringLiteral("Somente números, com DDD (ex.: 48999998888). O DDI 55 entra sozinho"));
    cpModelo = new QComboBox(area);
    cpModelo->setObjectName(QStringLiteral("cpModelo"));
    for (const TModeloMsgOS& m : ModelosMsgOS(dados, true)) cpModelo->addItem(m.Descricao, m.Evento);
    cpModelo->addItem(QStringLiteral("Mensagem livre"), QString());
    memoMsg = new QPlainTextEdit(area);
    memoMsg->setObjectName(QStringLiteral("memoMsg"));
    for (QWidget* w : std::initializer_list<QWidget*>{lblTitulo, lblStatus}) col->addWidget(w);
    col->addWidget(new QLabel(QString::fromUtf8("WhatsApp do cliente (DDD + número)"), area));
    col->addWidget(edtNumero);
    col->addWidget(new QLabel(QStringLiteral("Modelo da mensagem"), area));
    col->addWidget(cpModelo);
    col->addWidget(new QLabel(QString::fromUtf8("Mensagem (revise e ajuste à vontade)"), area));
    col->addWidget(memoMsg, 1);
    chkAnexo = new QCheckBox(QStringLiteral("Enviar também o arquivo  ") + QFileInfo(anexo).fileName(), area);
    chkAnexo->setObjectName(QStringLiteral("chkAnexo"));
    chkAnexo->setChecked(true);
    chkAnexo->setVisible(!anexo.isEmpty() && QFileInfo(anexo).isFile());
    col->addWidget(chkAnexo);
    caixa->addWidget(area, 1);
    auto* barra = CriarRodape(this);
    CriarBotaoDaFuncao(barra, QString::fromUtf8("F2 · Enviar agora"),
                       QStringLiteral("O Falador envia sozinho, em segundo plano - com o anexo, quando houver"), [this] { Enviar(); },
                       fnGravar);
    CriarBotaoDaFuncao(barra, QStringLiteral("Copiar"), QStringLiteral("Copiar o texto da mensagem"), [this] {
        QApplication::clipboard()->setText(memoMsg->toPlainText());
        Avisar(QString::fromUtf8("Atenção"), QStringLiteral("Texto copiado!"));
    }, fnNeutro);
    CriarBotaoDaFuncao(barra, QString::fromUtf8("ESC · Fechar"), QStringLiteral("Fecha sem enviar"), [this] { reject(); }, fnSair);
    barra->setFixedHeight(64);
    caixa->addWidget(barra);
    connect(cpModelo, &QComboBox::currentIndexChanged, this, [this] {
        const QString ev = cpModelo->currentData().toString();
        if (!ev.isEmpty()) memoMsg->setPlainText(TOSController::MontarMensagemOS(m_dados, m_os, ev));
    });
    QString pre = evento;
    if (pre.isEmpty()) {
        if (c.Situacao == SituacaoOS::Orcamento) pre = QStringLiteral("ORCAMENTO");
        else if (c.Situacao == SituacaoOS::Concluida || c.Situacao == SituacaoOS::Faturada) pre = QStringLiteral("CONCLUSAO");
    }
    int escolha = cpModelo->count() - 1;
    for (int i = 0; i < cpModelo->count(); ++i)
        if (!pre.isEmpty() && cpModelo->itemData(i).toString().compare(pre, Qt::CaseInsensitive) == 0) escolha = i;
    cpModelo->setCurrentIndex(escolha);
    if (escolha < cpModelo->count() - 1) memoMsg->setPlainText(TOSController::MontarMensagemOS(dados, os, cpModelo->currentData().toString()));
    InstalarFocoSublinhado(this);
}

bool TfrmWhatsOS::Enviar() {
    const QString numero = edtNumero->text().trimmed();
    if (!TWhatsApp::FoneValido(numero)) {
        Avisar(QStringLiteral("Falta preencher"), QString::fromUtf8("Número inválido! Informe DDD + número (ex.: 48999998888)."));
        edtNumero->setFocus();
        return false;
    }
    if (memoMsg->toPlainText().trimmed().isEmpty()) {
        Avisar(QString::fromUtf8("Atenção"), QStringLiteral("Escreva a mensagem!"));
        memoMsg->setFocus();
        return false;
    }
    const QString evento = cpModelo->currentData().toString().isEmpty() ? QStringLiteral("livre") : cpModelo->currentData().toString();
    const QString anexo = !chkAnexo->isHidden() && chkAnexo->isChecked() ? m_anexo : QString();
    TWhatsApp::GarantirServidor();
    const TWhatsResultado r =
        TWhatsApp::Enviar(numero, memoMsg->toPlainText(), anexo, QStringLiteral("OS"), m_nome.trimmed(), NomeDaEmpresaOS(m_dados));
    if (r != TWhatsResultado::wrEnfileirada && r != TWhatsResultado::wrEnfileiradaSemServidor) {
        Avisar(QStringLiteral("WhatsApp"), TWhatsApp::DescreverResultado(r));
        return false;
    }
    try {
        RegistrarWhatsOS(m_dados, m_os, evento, numero);
    } catch (const std::exception& e) {
        LogErro(QStringLiteral("OS"), QStringLiteral("evento de WhatsApp nao gravado"), MensagemDaExcecao(e));
    }
    Informar(QStringLiteral("WhatsApp"), TWhatsApp::DescreverResultado(r));
    accept();
    return true;
}

void TfrmWhatsOS::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F2) {
        Enviar();
        return;
    }
    QDialog::keyPressEvent(e);
}

void AbrirWhatsOS(TDados& dados, int os, const QString& evento, QWidget* dono) { AbrirWhatsOS(dados, os, evento, {}, dono); }

void AbrirWhatsOS(TDados& dados, int os, const QString& evento, const QString& anexo, QWidget* dono) {
    if (os <= 0) return;
    TfrmWhatsOS w(dados, os, evento, anexo, dono ? dono : QApplication::activeWindow());
    w.exec();
}

void OferecerWhatsOS(TDados& dados, int os, const QString& evento, const QString& pergunta, QWidget* dono,
                     const std::function<QString()>& anexo) {
    if (TOSController::MontarMensagemOS(dados, os, evento).isEmpty() || TOSController::TelefoneClienteOS(dados, os).isEmpty()) return;
    if (Confirmar(QStringLiteral("WhatsApp"), pergunta)) AbrirWhatsOS(dados, os, evento, anexo ? anexo() : QString(), dono);
}
