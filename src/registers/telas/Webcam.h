#pragma once
// The computer's camera (through the program's camera module): the video
// inputs, the live picture of one of them inside a window, the current frame
// as a picture; and "Foto pela câmera", the dialog that freezes a frame for
// the person editor.
#include <QDialog>
#include <QImage>
#include <QRect>
#include <QStringList>
#include <memory>

class ICameraDoSistema;
class QComboBox;
class QLabel;
class TBotaoBS;

enum class TFalhaWebcam { fwNenhuma, fwSemDispositivo, fwEmUso, fwSemPreview, fwFalhaGeral };

class TWebcam {
public:
    TWebcam();
    ~TWebcam();
    // Video input 0 exists.
    static bool Disponivel();
    // One line per video input: its name, or "Câmera " + position when it has none.
    static QStringList Listar();
    static QString TextoDaFalha(TFalhaWebcam falha);

    // Starts the live picture of input `dispositivo` inside `janela`'s rectangle.
    bool Iniciar(int dispositivo, QWidget* janela, const QRect& retangulo);
    void Reposicionar(const QRect& retangulo);
    // The current frame; false when none came.
    bool Capturar(QImage& imagem);
    void Parar();
    bool Ativa() const { return m_ativa; }
    int Dispositivo() const { return m_dispositivo; }
    TFalhaWebcam Falha() const { return m_falha; }

private:
    std::unique_ptr<ICameraDoSistema> m_sistema;
    bool m_ativa = false;
    int m_dispositivo = -1;
    TFalhaWebcam m_falha = TFalhaWebcam::fwNenhuma;
};

class TfrmCapturaFoto : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCapturaFoto(QWidget* dono = nullptr);
    ~TfrmCapturaFoto() override;
    const QImage& Foto() const { return m_foto; }

    QComboBox* cbCamera = nullptr;
    QLabel* lbAviso = nullptr;
    QLabel* lbFoto = nullptr;
    QWidget* pnPreview = nullptr;
    TBotaoBS* btTirar = nullptr;
    TBotaoBS* btUsar = nullptr;
    TBotaoBS* btRepetir = nullptr;

public slots:
    void Tirar();
    void Usar();
    void Repetir();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void IniciarPreview();
    void AplicarEstado();
    TWebcam m_cam;
    QImage m_foto;
    bool m_congelado = false;
    int m_cameras = 0;
};

// Shows the dialog modally; true with `foto` filled when the user chose one.
bool FotoPelaCamera(QImage& foto, QWidget* dono = nullptr);
