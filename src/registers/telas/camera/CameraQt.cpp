// The camera module: the video inputs and their live picture through Qt Multimedia.
#include "registers/telas/CameraDoSistema.h"

#include <QCamera>
#include <QCameraDevice>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QVideoFrame>
#include <QVideoSink>
#include <QVideoWidget>
#include <memory>

namespace {
class TCameraQt : public ICameraDoSistema {
public:
    ~TCameraQt() override { Desligar(); }

    QStringList Entradas() override {
        QStringList nomes;
        for (const QCameraDevice& c : QMediaDevices::videoInputs()) nomes << c.description().trimmed();
        return nomes;
    }

    bool Ligar(int entrada, QWidget* janela, const QRect& retangulo, QString& erro) override {
        Desligar();
        const QList<QCameraDevice> cameras = QMediaDevices::videoInputs();
        if (entrada < 0 || entrada >= cameras.size()) return false;
        m_camera = std::make_unique<QCamera>(cameras[entrada]);
        m_sessao = std::make_unique<QMediaCaptureSession>();
        m_sessao->setCamera(m_camera.get());
        m_video = new QVideoWidget(janela);
        m_video->setGeometry(retangulo);
        m_video->setAspectRatioMode(Qt::KeepAspectRatio);
        m_sessao->setVideoOutput(m_video);
        m_video->show();
        m_camera->start();
        if (m_camera->error() == QCamera::NoError) return true;
        erro = m_camera->errorString();
        Desligar();
        return false;
    }

    void Reposicionar(const QRect& retangulo) override {
        if (m_video) m_video->setGeometry(retangulo);
    }

    QImage Quadro() override { return m_video ? m_video->videoSink()->videoFrame().toImage() : QImage(); }

    void Desligar() override {
        if (m_camera) m_camera->stop();
        m_sessao.reset();
        m_camera.reset();
        delete m_video;
        m_video = nullptr;
    }

private:
    std::unique_ptr<QCamera> m_camera;
    std::unique_ptr<QMediaCaptureSession> m_sessao;
    QVideoWidget* m_video = nullptr;
};
}  // namespace

extern "C" Q_DECL_EXPORT ICameraDoSistema* AreravCriarCameraDoSistema() { return new TCameraQt; }
