#include "ui/kit/Splash.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QPixmap>

TfrmSplash::TfrmSplash(TConfigAbertura config, QWidget* pai)
    : QWidget(pai, Qt::Dialog | Qt::FramelessWindowHint), m_config(std::move(config)) {
    resize(511, 484);
    m_imagem = new QLabel(this);
    m_imagem->setObjectName(QStringLiteral("Image1"));
    m_imagem->setAlignment(Qt::AlignCenter);
    m_imagem->setGeometry(rect());
    m_imagem->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_timer.setSingleShot(true);
    m_timer.setInterval(3000);
    connect(&m_timer, &QTimer::timeout, this, &QWidget::close);
    if (!m_config.escolherArquivo)
        m_config.escolherArquivo = [this] {
            return QFileDialog::getOpenFileName(this, QString(), QString(),
                                                QStringLiteral("Imagens (*.png *.jpg *.jpeg *.bmp)"));
        };
}

void TfrmSplash::CarregarImagem() {
    const QString c = m_config.caminho ? m_config.caminho() : QString();
    if (c.isEmpty() || !QFileInfo::exists(c)) return;
    m_imagem->setPixmap(QPixmap(c));
}

bool TfrmSplash::TemImagem() const { return !m_imagem->pixmap().isNull(); }

void TfrmSplash::showEvent(QShowEvent* e) {
    CarregarImagem();
    m_timer.start();
    QWidget::showEvent(e);
}

void TfrmSplash::TrocarImagem() {
    if (m_config.bloqueado && m_config.bloqueado()) return;
    m_timer.stop();
    // The timer runs again in every case; a failure to store goes on to the error hook.
    struct Religar {
        QTimer& t;
        ~Religar() { t.start(); }
    } religar{m_timer};
    const QString escolhido = m_config.escolherArquivo().trimmed();
    if (escolhido.isEmpty() || !m_config.gravar) return;
    m_config.gravar(escolhido);
    CarregarImagem();
}

void TfrmSplash::mouseDoubleClickEvent(QMouseEvent*) { TrocarImagem(); }
