#include "registers/telas/Webcam.h"

#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "platform/base/BibliotecaSobDemanda.h"
#include "registers/telas/CameraDoSistema.h"
#include "ui/kit/Botao.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"
#include "ui/kit/Tema.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace {
const QString kWebcam = QStringLiteral("Webcam");

// The camera module, opened once; without it this computer has no camera for
// the program, and the log says why.
TCriarCameraDoSistema CriarCamera() {
    static const TCriarCameraDoSistema criar = [] {
        TCriarCameraDoSistema f = nullptr;
        const QString erro = AbrirModuloDoPrograma(QStringLiteral("libquintavera_camera.so"), QString::fromUtf8("usar a câmera"),
                                                   {FuncaoDaBiblioteca("AreravCriarCameraDoSistema", f)});
        if (!erro.isEmpty()) {
            LogErro(kWebcam, QString::fromUtf8("módulo da câmera não carregou"), erro);
            return TCriarCameraDoSistema{};
        }
        return f;
    }();
    return criar;
}

std::unique_ptr<ICameraDoSistema> NovaCamera() {
    const TCriarCameraDoSistema criar = CriarCamera();
    return std::unique_ptr<ICameraDoSistema>(criar ? criar() : nullptr);
}
}  // namespace

TWebcam::TWebcam() = default;
TWebcam::~TWebcam() { Parar(); }

bool TWebcam::Disponivel() {
    try {
        return !Listar().isEmpty();
    } catch (const std::exception& e) {
        LogErro(kWebcam, QStringLiteral("verificar disponibilidade"), MensagemDaExcecao(e));
        return false;
    }
}

QStringList TWebcam::Listar() {
    const std::unique_ptr<ICameraDoSistema> camera = NovaCamera();
    QStringList nomes = camera ? camera->Entradas() : QStringList();
    for (int i = 0; i < nomes.size(); ++i)
        if (nomes[i].isEmpty()) nomes[i] = QString::fromUtf8("Câmera %1").arg(i + 1);
    return nomes;
}

QString TWebcam::TextoDaFalha(TFalhaWebcam f) {
    switch (f) {
    case TFalhaWebcam::fwNenhuma: return {};
    case TFalhaWebcam::fwSemDispositivo: return QString::fromUtf8("Nenhuma câmera foi encontrada neste computador.");
    case TFalhaWebcam::fwEmUso:
        return QString::fromUtf8("A câmera está sendo usada por outro programa. Feche o programa que está com ela (chamada de "
                                 "vídeo, por exemplo) e tente de novo.");
    case TFalhaWebcam::fwSemPreview: return QString::fromUtf8("A câmera foi encontrada, mas o sistema não conseguiu exibir a imagem dela.");
    case TFalhaWebcam::fwFalhaGeral: break;
    }
    return QString::fromUtf8("Não foi possível ligar a câmera.");
}

bool TWebcam::Iniciar(int dispositivo, QWidget* janela, const QRect& retangulo) {
    Parar();
    m_falha = TFalhaWebcam::fwFalhaGeral;
    if (!m_sistema) m_sistema = NovaCamera();
    if (!m_sistema || dispositivo < 0 || dispositivo >= m_sistema->Entradas().size()) {
        m_falha = TFalhaWebcam::fwSemDispositivo;
        return false;
    }
    QString erro;
    if (!m_sistema->Ligar(dispositivo, janela, retangulo, erro)) {
        // A camera that will not open is most often held by another program.
        m_falha = TFalhaWebcam::fwEmUso;
        LogAviso(kWebcam, QString::fromUtf8("câmera não ligou"), TextoDaFalha(m_falha) + QStringLiteral(" | ") + erro);
        return false;
    }
    m_ativa = true;
    m_dispositivo = dispositivo;
    m_falha = TFalhaWebcam::fwNenhuma;
    LogInfo(kWebcam, QString::fromUtf8("câmera ligada"), QStringLiteral("dispositivo %1").arg(dispositivo));
    return true;
}

void TWebcam::Reposicionar(const QRect& retangulo) {
    if (m_ativa) m_sistema->Reposicionar(retangulo);
}

bool TWebcam::Capturar(QImage& imagem) {
    if (!m_ativa) return false;
    imagem = m_sistema->Quadro();
    return !imagem.isNull();
}

void TWebcam::Parar() {
    const bool estava = m_ativa;
    if (m_sistema) m_sistema->Desligar();
    m_ativa = false;
    if (estava) LogInfo(kWebcam, QString::fromUtf8("câmera desligada"));
}

// ---------------------------------------------------------------- dialog

TfrmCapturaFoto::TfrmCapturaFoto(QWidget* dono) : QDialog(dono) {
    setObjectName(QStringLiteral("frmCapturaFoto"));
    setWindowTitle(QString::fromUtf8("Foto pela câmera"));
    setModal(true);
    setFont(FonteDoTexto(12));
    auto* caixa = new QVBoxLayout(this);
    caixa->setContentsMargins(0, 0, 0, 0);
    caixa->setSpacing(0);
    caixa->addWidget(CriarCabecalho(this, windowTitle(),
                                    QString::fromUtf8("Enquadre o cliente e clique em Tirar a foto. Você confere o resultado antes "
                                                      "de aproveitá-la.")));
    auto* area = new QWidget(this);
    auto* la = new QVBoxLayout(area);
    la->setContentsMargins(16, 10, 16, 6);
    const QStringList cameras = TWebcam::Listar();
    m_cameras = cameras.size();
    cbCamera = new QComboBox(area);
    cbCamera->setObjectName(QStringLiteral("cbCamera"));
    cbCamera->addItems(cameras);
    cbCamera->setToolTip(QStringLiteral("Qual câmera usar"));
    cbCamera->setVisible(m_cameras >= 2);
    connect(cbCamera, &QComboBox::currentIndexChanged, this, [this] { IniciarPreview(); });
    la->addWidget(cbCamera);
    pnPreview = new QWidget(area);
    pnPreview->setObjectName(QStringLiteral("pnPreview"));
    pnPreview->setStyleSheet(QStringLiteral("background: black;"));
    pnPreview->setMinimumSize(480, 360);
    auto* lp = new QVBoxLayout(pnPreview);
    lbAviso = new QLabel(pnPreview);
    lbAviso->setObjectName(QStringLiteral("lbAviso"));
    lbAviso->setAlignment(Qt::AlignCenter);
    lbAviso->setWordWrap(true);
    lbAviso->setStyleSheet(QStringLiteral("color: white;"));
    lbFoto = new QLabel(pnPreview);
    lbFoto->setObjectName(QStringLiteral("lbFoto"));
    lbFoto->setAlignment(Qt::AlignCenter);
    lp->addWidget(lbAviso);
    lp->addWidget(lbFoto);
    la->addWidget(pnPreview, 1);
    caixa->addWidget(area, 1);
    auto* barra = CriarRodape(this);
    barra->setFixedHeight(64);
    CriarBotaoDaFuncao(barra, QString::fromUtf8("ESC · Cancelar"), QStringLiteral("Fecha sem alterar a foto"), [this] { reject(); }, fnSair);
    btRepetir = CriarBotaoDaFuncao(barra, QString::fromUtf8("F5 · Repetir"), QStringLiteral("Volta a exibir a câmera para tirar outra"),
                                   [this] { Repetir(); }, fnAtualizar);
    btUsar = CriarBotaoDaFuncao(barra, QString::fromUtf8("F2 · Usar esta foto"), QStringLiteral("Aproveita a foto congelada no cadastro"),
                                [this] { Usar(); }, fnGravar);
    btTirar = CriarBotaoDaFuncao(barra, QString::fromUtf8("F2 · Tirar a foto"), QStringLiteral("Congela o quadro atual para você conferir"),
                                 [this] { Tirar(); }, fnProcessar);
    caixa->addWidget(barra);
    resize(720, m_cameras >= 2 ? 600 : 560);
    if (m_cameras > 0) {
        IniciarPreview();
    } else {
        lbAviso->setText(TWebcam::TextoDaFalha(TFalhaWebcam::fwSemDispositivo));
        AplicarEstado();
    }
}

TfrmCapturaFoto::~TfrmCapturaFoto() { m_cam.Parar(); }

void TfrmCapturaFoto::IniciarPreview() {
    m_congelado = false;
    lbFoto->clear();
    lbFoto->hide();
    lbAviso->hide();
    if (!m_cam.Iniciar(std::max(0, cbCamera->currentIndex()), pnPreview, pnPreview->rect())) {
        lbAviso->setText(TWebcam::TextoDaFalha(m_cam.Falha()));
        lbAviso->show();
    }
    AplicarEstado();
}

void TfrmCapturaFoto::AplicarEstado() {
    btTirar->setVisible(m_cam.Ativa() && !m_congelado);
    btUsar->setVisible(m_congelado);
    btRepetir->setVisible(m_congelado && m_cameras > 0);
}

void TfrmCapturaFoto::Tirar() {
    if (!m_cam.Ativa() || m_congelado) return;
    if (!m_cam.Capturar(m_foto)) {
        Avisar(QString::fromUtf8("Não deu certo"), QString::fromUtf8("Não foi possível capturar a imagem da câmera. Tente de novo."));
        return;
    }
    m_cam.Parar();
    m_congelado = true;
    lbFoto->setPixmap(QPixmap::fromImage(m_foto).scaled(pnPreview->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    lbFoto->show();
    LogInfo(QStringLiteral("Foto"), QStringLiteral("quadro capturado"), QStringLiteral("%1x%2").arg(m_foto.width()).arg(m_foto.height()));
    AplicarEstado();
}

void TfrmCapturaFoto::Usar() {
    if (!m_foto.isNull()) accept();
}

void TfrmCapturaFoto::Repetir() {
    if (!m_congelado) return;
    m_foto = QImage();
    IniciarPreview();
}

void TfrmCapturaFoto::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    m_cam.Reposicionar(pnPreview->rect());
}

void TfrmCapturaFoto::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_F2: return m_congelado ? Usar() : Tirar();
    case Qt::Key_F5: return Repetir();
    case Qt::Key_Escape: reject(); return;
    default: QDialog::keyPressEvent(e);
    }
}

bool FotoPelaCamera(QImage& foto, QWidget* dono) {
    TfrmCapturaFoto dialogo(dono);
    if (dialogo.exec() != QDialog::Accepted) return false;
    foto = dialogo.Foto();
    return !foto.isNull();
}
