#pragma once
// "Compras": the company's purchases of a period, by state, searched by
// supplier or note number, and what is done to them: a new entry from the
// supplier's XML or typed by hand (F2), opening one to finish or change it
// (F3), viewing it, and cancelling it with its reason.
#include "purchases/entrada/ListaCompras.h"
#include "registers/telas/PecasDasTelas.h"

#include <QWidget>
#include <functional>

class QDateEdit;
class QLabel;
class QLineEdit;
class QTabBar;
class TBotaoBS;
class TDados;
class TGradeBS;
class TModeloConsulta;

class TfrmCompra : public QWidget {
    Q_OBJECT
public:
    TfrmCompra(TDados& dados, const QString& chave, QWidget* dono = nullptr);

    QLineEdit* edBusca = nullptr;
    QLabel* lbF9 = nullptr;
    // The state tabs "Todas", "Aberta", "Fechada", "Cancelada".
    QTabBar* abas = nullptr;
    QDateEdit* edInicio = nullptr;
    QDateEdit* edFim = nullptr;
    TGradeBS* grade = nullptr;
    TBotaoBS* faixaPendencias = nullptr;   // the notes from the authority still waiting for a manifest
    // The state cards ABERTA, FECHADA, CANCELADA: their counts, a click picks that state.
    TBotaoBS* cartoes[3] = {};
    QLabel* lbPeriodo = nullptr;
    QLabel* lbContagem = nullptr;
    QLabel* lbTotal = nullptr;
    // A title click: sorts by that column (again: the other way) and searches it.
    void TituloClick(int coluna);
    int ColunaDeOrdem() const { return m_coluna; }
    void AtualizarPendencias();
    TModeloConsulta* Modelo() const { return m_modelo; }
    int CompraAtual() const;

    // What the actions open (replaced by tests): the origin question
    // (1 XML, 2 access key, 3 the notes from the authority, 4 typed, 0
    // none), the received-notes window (on a key, or the whole list), the
    // XML window, the editor, the reason.
    std::function<int()> PerguntarOrigem;
    std::function<QString()> PedirChave;
    std::function<void(const QString& chave)> AbrirNotasDaSefaz;
    std::function<void()> AbrirXml;
    std::function<void(int compra, bool somenteLeitura)> AbrirCompra;
    std::function<QString()> PedirMotivo;
    std::function<bool(const QString& motivo)> Autorizar;

public slots:
    void Filtrar();
    void Novo();
    void Alterar();
    void Visualizar();
    void Cancelar();
    // F10: the month's package for the accountant, of the list's period.
    void FecharMes();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    // Back on screen (the received-notes tab left, say): the banner again.
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* alvo, QEvent* e) override;

private:
    void AjustarColunas();

private:
    TDados& m_dados;
    TDireitosTela m_direitos;
    TModeloConsulta* m_modelo = nullptr;
    int m_coluna = -1;
    bool m_descendente = false;
    void MostrarContagem(const TFiltroCompras& f);
};
