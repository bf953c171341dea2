#pragma once
// Input fields of the kit: the field box around a plain edit, the drop-down
// list with type-ahead search, the date field with its month calendar. The
// rules (placement, search, date keys, calendar cells) are plain functions.
#include "ui/kit/Tema.h"

#include <QDate>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <cstdint>

class QLineEdit;
class QListWidget;
class TPainelBS;

// ---- Rules -------------------------------------------------------------

// Where a drop-down of w by h (at least `minimo` high) opens for a field whose
// upper and lower anchor points are given on the screen, inside `area`.
QRect LugarDoSuspenso(QPoint superior, QPoint inferior, const QRect& area, int w, int h, int minimo);

// A text reduced for comparison: lower case, accents and cedilla removed.
QString SemAcentos(const QString& texto);

// Type-ahead state of a list: the text typed so far and the tick of its last key.
struct TBuscaDigitada {
    QString texto;
    int64_t tick = INT64_MIN / 2;
};
// Applies one key (a printable character, or Backspace when `apagar`) typed
// at `agora` ms; answers the item to select, or -1 to keep the selection.
int AplicarTeclaDeBusca(const QStringList& itens, TBuscaDigitada& busca, QChar c, bool apagar, int64_t agora);
constexpr int PausaDaBusca = 1000;

// Date field keys: Up/Down one day, PageUp/PageDown one month (clamped to the
// month's end); an empty field starts at today.
QDate DataPelaTecla(const QDate& atual, bool vazio, int tecla, const QDate& hoje);
// What a typed date text means.
enum class TTextoDeData { Vazio, Descartar, Data };
TTextoDeData LerDataDigitada(const QString& texto, QDate& data);

// Calendar of a month: the day shown in cell j (0..41, Sunday first).
QDate DiaDaCelula(int mes, int ano, int j);
// Cell under a point: 0..41, -2 previous month, -3 next month, -1 nothing.
int CelulaDoCalendario(QPoint p, int largura = 268);
// "Março 2025".
QString TituloDoMes(int mes, int ano);

// ---- Field box ---------------------------------------------------------

class TCaixaCampo : public QWidget {
    Q_OBJECT
public:
    explicit TCaixaCampo(QWidget* pai = nullptr);
    QWidget* Filho() const { return m_filho; }
    QWidget* Acessorio() const { return m_acessorio; }
    bool ComFoco() const { return m_comFoco; }
    void Hospedar(QWidget* filho);
    void PorAcessorio(QWidget* ctrl, int larg);
    void PorCorpoEm(int esq, int topo, int larg);
    // Takes its children as the box does after loading: an icon button as the
    // accessory, the first edit as the hosted child.
    void AdotarFilhos();

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void changeEvent(QEvent*) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Arrumar();
    void ColorirFilho();
    QPointer<QWidget> m_filho;
    QPointer<QWidget> m_acessorio;
    int m_largAcess = 0;
    bool m_comFoco = false;
};

// Wraps an edit in a field box (its own box when it already sits in one).
TCaixaCampo* EnvolverEmCaixa(QWidget* edit);

// ---- Common to the list and date fields --------------------------------

// Paints the face of a list or date field: halo, border by state, face.
void PintarFaceDeCampo(QPainter& p, const QWidget* campo, bool realce, bool sobre);
// The popup window of a field: borderless, closes when it loses the focus.
class TSuspensoCampo : public QWidget {
    Q_OBJECT
public:
    explicit TSuspensoCampo(QWidget* dono);
signals:
    void Fechou();
protected:
    void hideEvent(QHideEvent*) override;
};

// ---- Drop-down list field ----------------------------------------------

class TCampoLista : public QWidget {
    Q_OBJECT
public:
    explicit TCampoLista(QWidget* pai = nullptr);
    ~TCampoLista() override;

    QStringList Itens() const { return m_itens; }
    void SetItens(const QStringList& itens);
    int ItemIndex() const { return m_indice; }
    virtual void SetItemIndex(int n);
    QString Texto() const;
    int MaxLinhas() const { return m_maxLinhas; }
    void SetMaxLinhas(int n) { m_maxLinhas = n; }
    QWidget* FocoSeguinte() const { return m_focoSeguinte; }
    void SetFocoSeguinte(QWidget* w) { m_focoSeguinte = w; }
    QString Hint() const { return toolTip(); }
    void SetHint(const QString& h) { setToolTip(h); }

    void Abrir();
    void Fechar();
    bool Aberto() const { return m_aberto; }
    // The open drop-down and its list (null when closed).
    QWidget* Popup() const { return m_popup; }
    QListWidget* Lista() const { return m_lista; }
    const TBuscaDigitada& Busca() const { return m_busca; }

signals:
    void OnTrocar();
    void OnFechado();
    void OnClick();

protected:
    virtual void Trocou();
    void GuardarIndice(int n);   // stores, repaints, raises OnTrocar
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void focusInEvent(QFocusEvent*) override;
    void focusOutEvent(QFocusEvent*) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Escolher();
    QStringList m_itens;
    int m_indice = -1;
    int m_maxLinhas = 6;
    QPointer<QWidget> m_focoSeguinte;
    bool m_sobre = false, m_aberto = false;
    QPointer<TSuspensoCampo> m_popup;
    TPainelBS* m_moldura = nullptr;
    QListWidget* m_lista = nullptr;
    TBuscaDigitada m_busca;
};

// ---- Month calendar ----------------------------------------------------

class TCalendarioMes : public QWidget {
    Q_OBJECT
public:
    explicit TCalendarioMes(QWidget* pai = nullptr);
    QDate Data() const { return m_data; }
    int Mes() const { return m_mes; }
    int Ano() const { return m_ano; }
    int Sobre() const { return m_sobre; }
    void Preparar(const QDate& data);

signals:
    void AoEscolher();

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void leaveEvent(QEvent*) override;

private:
    int m_mes = 1, m_ano = 2000;
    QDate m_data;
    int m_sobre = -1;
};

// ---- Date field --------------------------------------------------------

class TCampoData : public QWidget {
    Q_OBJECT
public:
    explicit TCampoData(QWidget* pai = nullptr);
    ~TCampoData() override;

    QDate Data() const { return m_data; }
    virtual void SetData(const QDate& d);
    bool Vazio() const { return m_vazio; }
    virtual void Limpar();
    void Abrir();
    void Fechar();
    bool Aberto() const { return m_aberto; }
    QLineEdit* Edit() const { return m_edit; }
    TCalendarioMes* Calendario() const { return m_cal; }
    QWidget* Popup() const { return m_popup; }
    void SetFocus();
    QString Hint() const { return toolTip(); }
    void SetHint(const QString& h) { setToolTip(h); }

signals:
    void OnTrocar();
    void OnClick();

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void changeEvent(QEvent*) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void MostrarValor();
    void Confirmar();   // commits the typed text

private:
    bool TeclaDeData(int tecla);
    QDate m_data;
    bool m_vazio = true, m_sobre = false, m_aberto = false, m_sincronizando = false;
    QPointer<TSuspensoCampo> m_popup;
    TCalendarioMes* m_cal = nullptr;
    QLineEdit* m_edit = nullptr;
};
