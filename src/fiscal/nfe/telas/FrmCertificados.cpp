#include "fiscal/nfe/telas/FrmCertificados.h"

#include "core/dialogs/Dialogo.h"
#include "platform/base/Excecao.h"
#include "ui/kit/FocoSublinhado.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"
#include "ui/kit/Tema.h"

#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

TFrmCertificados::TFrmCertificados(const QString& senha, const QString& pasta, QWidget* dono)
    : QDialog(dono), m_senha(senha), m_pasta(pasta) {
    setObjectName(QStringLiteral("FrmCertificados"));
    setWindowTitle(QStringLiteral("Certificados deste computador"));
    setFont(FonteDoTexto(12));
    resize(720, 460);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(CriarCabecalho(this, QStringLiteral("Certificados deste computador"),
                                     QStringLiteral("Os arquivos .pfx da pasta Certificados do programa que abrem com a "
                                                    "senha do certificado da empresa.")));
    auto* corpo = new QWidget(this);
    auto* lc = new QVBoxLayout(corpo);
    lc->setContentsMargins(18, 14, 18, 14);
    lstCertificados = new QListWidget(corpo);
    lstCertificados->setObjectName(QStringLiteral("lstCertificados"));
    lc->addWidget(lstCertificados, 1);
    lblResumo = new QLabel(corpo);
    lblResumo->setObjectName(QStringLiteral("lblResumo"));
    lblResumo->setWordWrap(true);
    lc->addWidget(lblResumo);
    layout->addWidget(corpo, 1);
    auto* rodape = new TPainelBS(this);
    rodape->SetCorFundo(clBranco);
    rodape->SetLinhaTopo(true);
    rodape->setFixedHeight(64);
    btnInstalar = CriarBotaoDaFuncao(rodape, QStringLiteral("Instalar certificado"),
                                     QStringLiteral("Copia um arquivo .pfx para a pasta de certificados"),
                                     [this] { EscolherArquivo(); }, fnNovo);
    btnFechar = CriarBotaoDaFuncao(rodape, QStringLiteral("ESC · Fechar"), QStringLiteral("Fecha esta janela"),
                                   [this] { reject(); }, fnSair);
    layout->addWidget(rodape);
    InstalarFocoSublinhado(this);
    Atualizar();
}

void TFrmCertificados::Atualizar() {
    lstCertificados->clear();
    const QList<TCertificadoInstalado> lista = CertificadoLocal::Listar(m_pasta, m_senha);
    for (const TCertificadoInstalado& c : lista) {
        auto* item = new QListWidgetItem(CertificadoLocal::LinhaDaLista(c), lstCertificados);
        if (CertificadoLocal::CertificadoVencido(c)) item->setForeground(QColor(QStringLiteral("#DC3545")));
        item->setToolTip(c.Arquivo);
    }
    lblResumo->setText(lista.isEmpty()
                           ? QStringLiteral("Nenhum certificado da pasta %1 abriu com a senha configurada.")
                                 .arg(QDir::toNativeSeparators(m_pasta))
                           : QStringLiteral("%1 certificado(s) na pasta %2.").arg(lista.size())
                                 .arg(QDir::toNativeSeparators(m_pasta)));
}

QStringList TFrmCertificados::Linhas() const {
    QStringList r;
    for (int i = 0; i < lstCertificados->count(); ++i) r << lstCertificados->item(i)->text();
    return r;
}

void TFrmCertificados::Instalar(const QString& arquivo) {
    try {
        const QList<TCertificadoInstalado> novos = CertificadoLocal::InstalarPFX(arquivo, m_senha, {}, m_pasta);
        Atualizar();
        if (novos.isEmpty()) {
            Avisar(QStringLiteral("Certificado"), QStringLiteral("Este certificado já estava na pasta deste computador."));
            return;
        }
        QStringList linhas;
        for (const TCertificadoInstalado& c : novos) linhas << CertificadoLocal::LinhaDaLista(c);
        InformarSucesso(QStringLiteral("Certificado instalado"), linhas.join(QStringLiteral("\n")));
    } catch (const std::exception& e) {
        MostrarErro(QStringLiteral("Certificado"), MensagemDaExcecao(e));
    }
}

void TFrmCertificados::EscolherArquivo() {
    const QString arquivo = QFileDialog::getOpenFileName(this, QStringLiteral("Instalar certificado"), QDir::homePath(),
                                                         QStringLiteral("Certificado A1 (*.pfx *.p12)"));
    if (!arquivo.isEmpty()) Instalar(arquivo);
}
