#include "purchases/telas/FrmFecharMesCompra.h"

#include "catalog/labels/EtiquetasFaixas.h"
#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "fiscal/nfe/RemessaContador.h"
#include "fiscal/nfe/telas/FrmEmail.h"
#include "platform/base/Excecao.h"
#include "purchases/remessa/PacoteCompras.h"
#include "ui/kit/Botao.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"
#include "ui/kit/Tema.h"

#include <QCoreApplication>
#include <QFile>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QThread>
#include <QVBoxLayout>

namespace {
const QString kModulo = QStringLiteral("Compras");
}

TfrmFecharMesCompra::TfrmFecharMesCompra(TDados& dados, const QDate& inicio, const QDate& fim, QWidget* dono)
    : QDialog(dono), d(dados), m_inicio(inicio), m_fim(fim) {
    setObjectName(QStringLiteral("frmFecharMesCompra"));
    // The files settle before they are packed: 50 pauses of 100 ms, the window still answering.
    Esperar = [](int ms) {
        for (int feito = 0; feito < ms; feito += 100) {
            QCoreApplication::processEvents();
            QThread::msleep(100);
        }
    };
    setWindowTitle(QString::fromUtf8("Fechar o mês"));
    setFont(FonteDoTexto(12));
    auto* caixa = new QVBoxLayout(this);
    caixa->setContentsMargins(0, 0, 0, 0);
    caixa->addWidget(CriarCabecalho(this, QString::fromUtf8("Fechar o mês"), QStringLiteral("Remessa dos XML de compra para a contabilidade.")));
    auto* corpo = new QWidget(this);
    auto* lc = new QVBoxLayout(corpo);
    lc->setContentsMargins(16, 8, 16, 8);
    auto* notas = new QLabel(corpo);
    notas->setWordWrap(true);
    notas->setText(QString::fromUtf8(
        "• Junta num arquivo .zip os XML das compras finalizadas do período e envia ao contador.<br>"
        "• Não fecha nem bloqueia nada: nenhuma compra é alterada, marcada ou impedida de mudar depois.<br>"
        "• Entram só as compras FINALIZADAS que vieram de XML — compra digitada à mão fica de fora.<br>"
        "• O período é o do filtro da tela, e as duas datas precisam ser do mesmo mês."));
    lc->addWidget(notas);
    auto* form = new QFormLayout;
    FEdEmail = new QLineEdit(corpo);
    FEdEmail->setObjectName(QStringLiteral("FEdEmail"));
    FEdEmail->setMaxLength(100);
    FEdFone = new QLineEdit(corpo);
    FEdFone->setObjectName(QStringLiteral("FEdFone"));
    FEdFone->setMaxLength(20);
    FEdFone->setPlaceholderText(QStringLiteral("(00) 00000-0000"));
    FCaixaArquivo = new QLineEdit(corpo);
    FCaixaArquivo->setObjectName(QStringLiteral("FCaixaArquivo"));
    FCaixaArquivo->setReadOnly(true);
    form->addRow(QStringLiteral("E-MAIL DO CONTADOR"), FEdEmail);
    form->addRow(QStringLiteral("WHATSAPP DO CONTADOR"), FEdFone);
    form->addRow(QString::fromUtf8("ARQUIVO QUE SERÁ GERADO"), FCaixaArquivo);
    lc->addLayout(form);
    FProgresso = new QProgressBar(corpo);
    FProgresso->setValue(0);
    lc->addWidget(FProgresso);
    FStatus = new QLabel(corpo);
    FStatus->setObjectName(QStringLiteral("FStatus"));
    lc->addWidget(FStatus);
    caixa->addWidget(corpo);
    auto* rodape = CriarRodape(this);
    FBtGerarZip = CriarBotaoDaFuncao(rodape, QStringLiteral("Gerar arquivo"), QStringLiteral("Junta num .zip os XML das compras do período"),
                                     [this] { GerarZipClick(); }, fnProcessar);
    FBtEnviarContador = CriarBotaoDaFuncao(rodape, QStringLiteral("E-mail"), QStringLiteral("Manda o .zip por e-mail para o contador"),
                                           [this] { EnviarContadorClick(); }, fnNeutro);
    FBtWhatsContador = CriarBotaoDaFuncao(rodape, QStringLiteral("WhatsApp"), QStringLiteral("Manda o .zip pelo Falador para o contador"),
                                          [this] { EnviarPeloWhatsApp(); }, fnNeutro);
    FBtFecharFM = CriarBotaoDaFuncao(rodape, QStringLiteral("Fechar"), QStringLiteral("Fecha este quadro (Esc)"), [this] { reject(); }, fnSair);
    caixa->addWidget(rodape);
    FEdEmail->setText(RemessaContador().Email(d));
    FEdFone->setText(RemessaContador().Fone(d));
    FCaixaArquivo->setText(PacoteCompras::Caminhos(m_inicio).arquivo);
    setMinimumWidth(720);
    HabilitarEnvio();
}

void TfrmFecharMesCompra::HabilitarEnvio() {
    const bool existe = QFile::exists(FCaixaArquivo->text());
    FBtEnviarContador->setEnabled(existe);
    FBtWhatsContador->setEnabled(existe);
}

bool TfrmFecharMesCompra::GerarZipClick() {
    if (!PacoteCompras::Recusa(m_inicio, m_fim).isEmpty()) {
        Avisar(QString::fromUtf8("Atenção"), QString::fromUtf8("Período Inválido"));
        return false;
    }
    FBtGerarZip->setEnabled(false);
    bool ok = false;
    try {
        LogPasso(kModulo, QStringLiteral("fechar o mes: gravando os XML"), QStringLiteral("%1 a %2").arg(m_inicio.toString(Qt::ISODate), m_fim.toString(Qt::ISODate)));
        const TPacoteCompras p = PacoteCompras::Gerar(d, m_inicio, m_fim, PacoteCompras::PastaDasRemessas(), [this](int xmls) {
            FProgresso->setMaximum(qMax(1, xmls));
            FProgresso->setValue(xmls);
            FStatus->setText(QString::fromUtf8("Aguardando a gravação dos arquivos..."));
            Esperar(5000);
            FStatus->setText(QStringLiteral("Compactando..."));
            LogPasso(kModulo, QStringLiteral("fechar o mes: compactando"), QStringLiteral("%1 arquivo(s)").arg(xmls));
        });
        LogPasso(kModulo, QStringLiteral("fechar o mes: zip gerado"), p.arquivo);
        FCaixaArquivo->setText(p.arquivo);
        FProgresso->setMaximum(qMax(1, p.xmls));
        FProgresso->setValue(p.xmls);
        Informar(QString::fromUtf8("Informação"), QString::fromUtf8("Compactação concluída!"));
        FStatus->setText(QStringLiteral("%1 arquivo(s) no zip.").arg(p.xmls));
        ok = true;
    } catch (const Excecao& e) {
        FStatus->clear();
        MostrarErro(QString::fromUtf8("Fechar o mês"), e.Mensagem());
    }
    HabilitarEnvio();
    FBtGerarZip->setEnabled(true);
    return ok;
}

void TfrmFecharMesCompra::EnviarContadorClick() {
    FBtEnviarContador->setEnabled(false);
    const QString email = FEdEmail->text().trimmed();
    if (email.isEmpty()) {
        Avisar(QStringLiteral("Falta preencher"), QStringLiteral("Informe E-mail do Contador!"));
    } else if (!QFile::exists(FCaixaArquivo->text())) {
        Informar(QStringLiteral("Nada encontrado"), QString::fromUtf8("Arquivo não existe"));
    } else if (RemessaContador().ConfirmarSeVazio(FCaixaArquivo->text())) {
        FProgresso->setValue(1);
        TFrmEmail janela(d.Conexao, d.idEmpresa, this);
        janela.vNome = FantasiaDaEmpresa(d);
        janela.vTipo = QStringLiteral("COMPRA");
        janela.vTituloAnexo = QStringLiteral("XML DE COMPRAS");
        janela.eNotaFiscal = false;
        janela.AnexaArquivo = true;
        janela.edtEmail->setText(email.toLower());
        janela.EdtAssunto->setText(QStringLiteral("XML de compras REF. ") + PacoteCompras::Mes(m_inicio));
        janela.edtMensagem->setPlainText(QString::fromUtf8("Segue em anexo o arquivo com os XML das notas de compra do período."));
        janela.AdicionarAnexo(FCaixaArquivo->text());
        janela.exec();
        RemessaContador().GuardarContato(d, email, FEdFone->text(), kModulo);
    }
    HabilitarEnvio();
}

void TfrmFecharMesCompra::EnviarPeloWhatsApp() {
    QString fone = FEdFone->text().trimmed();
    const QString mensagem = QString::fromUtf8("Segue em anexo o arquivo com os XML das notas de compra do período ") +
                             PacoteCompras::Mes(m_inicio) + QLatin1Char('.');
    if (!RemessaContador().MandarPeloWhatsApp(d, QString::fromUtf8("Fechar o mês pelo WhatsApp"), FCaixaArquivo->text(), mensagem,
                                              QStringLiteral("COMPRAS"), kModulo, fone))
        return;
    FEdFone->setText(fone);
    RemessaContador().GuardarContato(d, FEdEmail->text(), fone, kModulo);
    FStatus->setText(QStringLiteral("Fechamento na fila do Falador para ") + fone + QLatin1Char('.'));
}
