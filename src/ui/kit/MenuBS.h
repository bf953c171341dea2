#pragma once
// The kit's popup menu: a rounded card window with a scrolling list of
// entries and separators, opened above or below a control or at a point.
// Size, placement, key movement and scrolling are plain functions.
#include "ui/kit/Tema.h"

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>

class TPainelBS;
class TMenuBS;

struct TItemMenuBS {
    QString Texto;
    QString Glifo;
    bool Ligado = true;
    bool Separador = false;
    std::function<void(QObject*)> AoClicar;
    QObject* Dado = nullptr;
};

// Width and height of a menu; `medir` gives a text's width in the menu font.
QSize MedidaDoMenu(const QList<TItemMenuBS>& itens, const std::function<int(const QString&)>& medir);
// Where a menu of `tam` opens: x and top of the anchor, its lower edge, the
// side asked for and the work area. An empty rectangle: it does not open.
QRect LugarDoMenu(int x, int topo, int bordaInferior, bool acima, QSize tam, const QRect& area);
// Next enabled entry from `atual` moving by `passo` (wrapping, skipping
// separators and disabled entries); -1 when there is none.
int ProximaEntradaDoMenu(const QList<TItemMenuBS>& itens, int atual, int passo);
// Height of all rows (12 + 32 per entry + 9 per separator).
int AlturaDasFilasDoMenu(const QList<TItemMenuBS>& itens);
// Unscrolled top of row i (rows start at 6).
int TopoDaFilaDoMenu(const QList<TItemMenuBS>& itens, int i);
// Entry under y with the list scrolled by `desloc` (never a separator); -1.
int FilaDoMenuEm(const QList<TItemMenuBS>& itens, int y, int desloc);
// Offset that shows row i with 6 pixels to spare.
int DeslocParaVerFila(const QList<TItemMenuBS>& itens, int i, int desloc, int alturaCliente);

class TMioloMenuBS : public QWidget {
    Q_OBJECT
public:
    explicit TMioloMenuBS(TMenuBS* menu, QWidget* pai);
    int Realce() const { return m_realce; }
    void SetRealce(int n);
    int Desloc() const { return m_desloc; }
    void SetDesloc(int n);
    int AlturaFila() const;
    void GarantirVisivel(int indice);

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void leaveEvent(QEvent*) override;
    void wheelEvent(QWheelEvent*) override;

private:
    TMenuBS* m_menu;
    int m_realce = -1, m_desloc = 0;
};

class TFormMenuBS : public QWidget {
    Q_OBJECT
public:
    explicit TFormMenuBS(TMenuBS* menu);

protected:
    void hideEvent(QHideEvent*) override;
    void keyPressEvent(QKeyEvent*) override;

private:
    TMenuBS* m_menu;
};

class TMenuBS : public QObject {
    Q_OBJECT
public:
    explicit TMenuBS(QObject* dono = nullptr);
    ~TMenuBS() override;

    void Limpar();
    int Contagem() const { return int(m_itens.size()); }
    bool Aberto() const { return m_aberto; }
    const QList<TItemMenuBS>& Itens() const { return m_itens; }
    void Adicionar(const QString& texto, std::function<void(QObject*)> aoClicar, bool ligado = true,
                   const QString& glifo = {}, QObject* dado = nullptr);
    void Separar();
    void AbrirSobre(QWidget* ctrl);
    void AbrirAbaixoDe(QWidget* ctrl);
    void AbrirEm(int x, int y);
    void Fechar();
    void Escolher(int indice);
    bool FechouAgora() const;
    TFormMenuBS* Janela() const { return m_popup; }
    TMioloMenuBS* Miolo() const { return m_miolo; }

signals:
    void OnFechado();

private:
    void Abrir(int x, int topo, int bordaInferior, bool acima);
    void AbrirJuntoA(QWidget* ctrl, bool acima);
    QList<TItemMenuBS> m_itens;
    QPointer<TFormMenuBS> m_popup;
    TPainelBS* m_moldura = nullptr;
    TMioloMenuBS* m_miolo = nullptr;
    bool m_aberto = false;
    int64_t m_fechadoEm = INT64_MIN / 2;
};
