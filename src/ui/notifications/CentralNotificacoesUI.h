#pragma once
// The notification card and the drop-down under the bell that lists every
// notification as a card and lets the company switch each kind on or off.
#include "ui/notifications/Notificacoes.h"

#include <QWidget>
#include <functional>
#include <memory>

class QLabel;
class TBotaoIcone;

class TCardNotificacao : public QWidget {
    Q_OBJECT
public:
    explicit TCardNotificacao(QWidget* dono = nullptr);
    const TNotificacao* Notif() const { return FNotif.get(); }
    // Keeps a copy of the notification and takes its ideal height.
    void SetNotif(const TNotificacao& n);
    bool NaLista() const { return FNaLista; }
    void SetNaLista(bool v) { FNaLista = v; }
    int AlturaIdeal() const;
    std::function<void(TCardNotificacao*, const TNotificacao&)> AoAgir;
    std::function<void(TCardNotificacao*, const TNotificacao&)> AoFechar;
    QRect RetFechar() const;

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void leaveEvent(QEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    std::unique_ptr<TNotificacao> FNotif;
    QRect FRetAcao;
    bool FSobreAcao = false, FSobreFechar = false, FSobreCard = false;
    bool FNaLista = false;
};

// The drop-down's summary line on the settings page or for the list.
QString ResumoDaCentral(bool modoConfig, const TCentralNotificacoes& c);

class TFormCentralNotif : public QWidget {
    Q_OBJECT
public:
    explicit TFormCentralNotif(QWidget* dono, std::function<void(const TNotificacao&)> aoAgir);
    void Recarregar();
    void Rolar(int delta);
    void AlternarConfig();
    bool ModoConfig() const { return FModoConfig; }
    QWidget* Lista() const { return FLista; }
    QString Resumo() const;
    int AlturaConteudo() const { return FAlturaConteudo; }
    void PosicionarSob(QWidget* controle);
    // Repaints the bell after a change (set by the facade).
    std::function<void()> AoMudar;

protected:
    void keyPressEvent(QKeyEvent*) override;
    void wheelEvent(QWheelEvent*) override;

private:
    void MontarLista();
    void MontarConfig();
    void Limpar();
    void Deslocar(int novo);

    QWidget* FCabecalho;
    QLabel* FResumo;
    TBotaoIcone* FBotConfig;
    QWidget* FLista;
    QWidget* FConteudo = nullptr;
    int FAlturaConteudo = 0;
    int FDesloc = 0;
    bool FModoConfig = false;
    std::function<void(const TNotificacao&)> FAoAgir;
};
