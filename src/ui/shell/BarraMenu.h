#pragma once
// The flat top menu bar drawn in place of the platform's menu bar. It mirrors
// the main window's menu (actions with their sub-menus): one entry per
// top-level item; drop-downs list the sub-items read when they open, side
// drop-downs open after the pointer rests 280 ms, a leaf click closes every
// drop-down and triggers the item. Rows, sizes and places are plain functions.
#include "ui/kit/Tema.h"

#include <QAction>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <functional>

// Caption without hotkey marks ("&Arquivo" -> "Arquivo", "&&" -> "&").
QString SemAtalho(const QString& texto);
// Sub-items of an item (none without a menu).
QList<QAction*> SubItens(const QAction* item);

struct TFilaSuspenso {
    QAction* Menu = nullptr;   // null: separator
    int Y = 0, Alt = 0;
};
// Rows of a drop-down from the visible sub-items ("-" and separators become
// separator rows, never first, last or twice in a row); total height and width.
QList<TFilaSuspenso> FilasDoSuspenso(const QList<QAction*>& itens, const std::function<int(const QString&)>& medir,
                                     int& total, int& largura);
// Place of a drop-down whose top-left is wanted at `ponto`.
QRect LugarDoMenuSuspenso(QPoint ponto, int largura, int total, const QRect& area);
// Place of a side drop-down beside its parent for a row whose screen top is `topoFila`.
QRect LugarDoSuspensoLateral(const QRect& pai, int topoFila, int largura, int altura, const QRect& area);

struct TEntradaBarra {
    QAction* Menu = nullptr;
    int X = 0, Larg = 0;
};
QList<TEntradaBarra> EntradasDaBarra(const QList<QAction*>& itens, const std::function<int(const QString&)>& medir);

class TBarraMenu;

class TMenuSuspenso : public QWidget {
    Q_OBJECT
public:
    static TMenuSuspenso* CriarSuspenso(TBarraMenu* barra, int nivel);
    void Preencher(QAction* item);
    void MostrarEm(QPoint ponto);
    void Fechar();   // closes its side drop-down first
    const QList<TFilaSuspenso>& Linhas() const { return m_linhas; }
    int Nivel() const { return m_nivel; }
    int IdxBarra() const { return m_idxBarra; }
    void SetIdxBarra(int i) { m_idxBarra = i; }
    int Quente() const { return m_quente; }
    int AbertoEm() const { return m_abertoEm; }
    TMenuSuspenso* Filho() const { return m_filho; }
    int VooPara() const { return m_vooPara; }
    int Desloc() const { return m_desloc; }
    int Total() const { return m_total; }
    // Runs the change the hover timer waits for.
    void ExecutarVoo();
    void AbrirLateral(int fila);
    void FecharLateral();
    void EscolherFila(int fila);
    int FilaEm(int y) const;
    void Reiniciar();

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void leaveEvent(QEvent*) override;
    void wheelEvent(QWheelEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void changeEvent(QEvent*) override;

private:
    TMenuSuspenso(TBarraMenu* barra, int nivel);
    void Agendar(int alvo);
    TBarraMenu* m_barra;
    int m_nivel, m_idxBarra = -1;
    QList<TFilaSuspenso> m_linhas;
    int m_quente = -1, m_abertoEm = -1, m_desloc = 0, m_total = 12, m_larg = 200;
    QPointer<TMenuSuspenso> m_filho;
    QTimer m_timerVoo;
    int m_vooPara = -2;
};

class TBarraMenu : public QWidget {
    Q_OBJECT
public:
    explicit TBarraMenu(QWidget* pai = nullptr);
    ~TBarraMenu() override;
    void Montar(const QList<QAction*>& itens);
    void FecharTudo();
    void PopupDesativou(int idx);
    const QList<TEntradaBarra>& Itens() const { return m_itens; }
    int Quente() const { return m_quente; }
    int Aberto() const { return m_aberto; }
    TMenuSuspenso* Raiz() const { return m_raiz; }
    int EntradaEm(int x) const;
    void AbrirEntrada(int idx);
    // Triggers an item, logging what it raises.
    static void Clicar(QAction* item);

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void leaveEvent(QEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    void Medir();
    QList<QAction*> m_menu;
    QList<TEntradaBarra> m_itens;
    int m_quente = -1, m_aberto = -1;
    QPointer<TMenuSuspenso> m_raiz;
    int64_t m_tickFechou = INT64_MIN / 2;
    int m_idxFechou = -1;
};
