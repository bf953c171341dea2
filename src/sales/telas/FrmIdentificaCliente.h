#pragma once
// "Identificar Cliente": who is returning goods sold to the default consumer,
// searched by CPF/CNPJ or name, or registered on the spot (name, CPF, phone).
#include <QDialog>

class QLineEdit;
class TDados;
class TGradeBS;
class TModeloConsulta;

class TfrmIdentificaCliente : public QDialog {
    Q_OBJECT
public:
    TfrmIdentificaCliente(TDados& dados, QWidget* dono = nullptr);
    // The chosen person's code and name; false (0, empty) when none was chosen.
    static bool Executar(TDados& dados, const QString& aCPFSugerido, int& oCodigo, QString& oNome);

    QLineEdit *edtBusca = nullptr, *edtNome = nullptr, *edtCPF = nullptr, *edtFone = nullptr;
    TGradeBS* grade = nullptr;
    int FCodigo = 0;
    QString FNome;

public slots:
    void Buscar();
    void Usar();
    void Cadastrar();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    TDados& d;
    TModeloConsulta* m_modelo = nullptr;
};
