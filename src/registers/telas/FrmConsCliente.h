#pragma once
// "Consulta de Clientes": a modal picker of one active customer of the active
// company, searched by the column of the tab strip (F7 moves on), chosen with
// Enter, F5 or a double click. It is what the program's customer look-up
// (ConsultaCliente) shows. Other pickers of people (the NF-e's customers and
// suppliers) are the same window over another profile.
#include "core/data/ServicosVizinhos.h"

#include <QDialog>
#include <QStringList>
#include <vector>

class QLabel;
class QLineEdit;
class QTabBar;
class TDados;
class TGradeBS;
class TModeloConsulta;

// Which people a picker lists and how it names them.
struct TPerfilConsultaPessoas {
    QString Nome, Titulo, Area;
    QStringList Campos, Abas, Titulos;   // searchable columns, first the code
    std::vector<int> Larguras;           // 0 shares the spare width
    QString Condicao;                    // over PESSOA, after WHERE
    bool DaEmpresa = true;               // only the active company's
    QString Nenhum, Um, Varios;          // count line ("%1" the count)
    QString EventoEscolha, EventoErro;   // log events
    int FocoInicial = 0;                 // the tab chosen on opening
    bool ListaSoComTexto = false;        // nothing listed until something is typed
    QString SemEscolha;                  // warning when choosing from an empty list
    // The customers of the company (the program's customer look-up).
    static TPerfilConsultaPessoas Clientes();
};

class TfrmConsCliente : public QDialog {
    Q_OBJECT
public:
    explicit TfrmConsCliente(TDados& dados, QWidget* dono = nullptr);
    TfrmConsCliente(TDados& dados, TPerfilConsultaPessoas perfil, QWidget* dono = nullptr);

    QLineEdit* edBusca = nullptr;
    QTabBar* abas = nullptr;
    TGradeBS* grade = nullptr;
    QLabel* lbRodape = nullptr;
    TModeloConsulta* Modelo() const { return m_modelo; }
    int Coluna() const { return m_coluna; }
    bool Decrescente() const { return m_decrescente; }
    // The customer chosen (code 0 when none).
    const TClienteEscolhido& Escolhido() const { return m_escolhido; }

public slots:
    void Pesquisar();
    void EscolherColuna(int coluna);
    void Escolher();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    TDados& m_dados;
    TPerfilConsultaPessoas m_perfil;
    TModeloConsulta* m_modelo = nullptr;
    TClienteEscolhido m_escolhido;
    int m_coluna = -1;
    bool m_decrescente = false;
    bool m_sincronizando = false;
};

// Installs the picker as the program's customer look-up.
void InstalarConsultaDeClientes(TDados& dados);
