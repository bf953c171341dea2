#pragma once
// "Ordens de Serviço": the orders of the company in a period, narrowed by a
// situation tab and a search on one column, with the actions new, alter
// (reopening a finished order), bill, cancel, delete and view.
#include <QWidget>

#include <functional>

class QDateEdit;
class QDialog;
class QLabel;
class QLineEdit;
class QTabBar;
class TDados;
class TGradeBS;
class TModeloConsulta;
class TQuadroKanban;

class TfrmConsOS : public QWidget {
    Q_OBJECT
public:
    TfrmConsOS(TDados& dados, QWidget* dono = nullptr);

    void Recarregar();
    void Nova();
    void Alterar();
    void Faturar();
    void Cancelar();
    void Excluir();
    void Visualizar();
    void Imprimir();
    // Grid or board.
    void AlternarQuadro();
    void MontarQuadro();
    // A card dropped on the board's column of `letra`.
    void SoltarNoQuadro(int os, const QString& letra);
    bool PosicionarEm(int os);
    int OSAtual() const;
    QString SituacaoAtual() const;
    // The editor each action opens; tests answer it instead of a person.
    std::function<void(QDialog&)> MostrarEditor;

    QLineEdit* edtLoc = nullptr;
    QDateEdit *cpDe = nullptr, *cpAte = nullptr;
    QTabBar* abas = nullptr;
    TGradeBS* dgOS = nullptr;
    QLabel *lblQtd = nullptr, *lblTotal = nullptr, *lblContadores = nullptr;
    TQuadroKanban* quadro = nullptr;
    int Coluna = 5;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void AbrirEditor(int os, int modo);
    void Mostrar(QDialog& editor);

    TDados& m_dados;
    TModeloConsulta* m_modelo = nullptr;
};
