#pragma once
// "Seguradora" and "Averbação" of an open manifest: its insurers (who
// answers for the insurance, CNPJ, name, policy) and, for the insurer chosen
// in the list, its endorsements. Del removes the chosen line of the list
// that has the focus (an insurer with its endorsements).
#include "fiscal/transport/mdfe/EditorMDFe.h"

#include <QDialog>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class TDados;

class TfrmSeguradorasMDFe : public QDialog {
    Q_OBJECT
public:
    TfrmSeguradorasMDFe(TDados& dados, int codigo, QWidget* dono);
    void IncluirSeguradora();
    void IncluirAverbacao();
    void Excluir();

    QComboBox* cbResponsavel = nullptr;
    QLineEdit *edCnpj = nullptr, *edNome = nullptr, *edApolice = nullptr, *edAverbacao = nullptr;
    QListWidget *listaSeguradoras = nullptr, *listaAverbacoes = nullptr;
    QLabel* lbSeguradora = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void Carregar(int seguradora = -1);
    void MostrarAverbacoes();
    TDados& d;
    int m_codigo;
    std::vector<EditorMDFe::TSeguradoraMDFe> m_seguradoras;
};
