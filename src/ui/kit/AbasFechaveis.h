#pragma once
// The page control that shows the open forms as tabs, each with a small
// round close button. It never closes a page itself: it raises OnCloseClick
// and the host decides. A page whose "Tag" property is 2001 has no close
// button (the host's fixed tab).
#include <QRect>
#include <QTabBar>
#include <QTabWidget>

constexpr int TagAbaFixa = 2001;

// Page of the n-th visible tab (-1 when there is none).
int PaginaDaAbaVisivel(const QList<bool>& visiveis, int n);
// Close button of a tab (16 by 16, 26 to 10 pixels from its right edge).
QRect RetanguloDoFechar(const QRect& aba);
// Box of the caption: from 10 pixels in to 3 before the close button.
QRect CaixaDoTituloDaAba(const QRect& aba, bool temFechar);

class TBarraDeAbasBS : public QTabBar {
    Q_OBJECT
public:
    explicit TBarraDeAbasBS(QTabWidget* dono);
    int AbaQuente() const { return m_abaQuente; }
    int XQuente() const { return m_xQuente; }
    bool FecharPressionado() const { return m_fecharPressionado; }
    QRect RetanguloDoFecharDa(int pagina) const;

signals:
    void FecharClicado(int pagina);

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void leaveEvent(QEvent*) override;
    QSize tabSizeHint(int index) const override;

private:
    bool TemFechar(int pagina) const;
    QTabWidget* m_dono;
    QList<QRect> m_fechar;   // per page, recomputed on every paint
    int m_abaQuente = -1, m_xQuente = -1;
    bool m_fecharPressionado = false;
};

class TPageControlEx : public QTabWidget {
    Q_OBJECT
public:
    explicit TPageControlEx(QWidget* pai = nullptr);
};

class TTabCloseButton : public TPageControlEx {
    Q_OBJECT
public:
    explicit TTabCloseButton(QWidget* pai = nullptr);
    TBarraDeAbasBS* Barra() const { return m_barra; }

signals:
    void OnCloseClick(QWidget* pagina);

private:
    TBarraDeAbasBS* m_barra;
};
