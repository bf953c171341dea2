#pragma once
// "Tabela de ICMS": the interstate rates edited in place, one row per state
// of origin; and "Informações de ICMS", the reference sheet of the tax codes.
#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class TDados;
class TGradeBS;
class TModeloConsulta;

class TFrmICMS : public QDialog {
    Q_OBJECT
public:
    TFrmICMS(TDados& dados, const QString& chave, QWidget* dono = nullptr);
    QLineEdit* edtLoc = nullptr;
    TGradeBS* grade = nullptr;
    TModeloConsulta* Modelo() const { return m_modelo; }
    bool PodeEditar() const { return m_podeEditar; }

public slots:
    void Listar();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Gravar(const QModelIndex& i);
    TDados& m_dados;
    TModeloConsulta* m_modelo = nullptr;
    bool m_podeEditar = false;
    bool m_carregando = false;
};

class TFrmTabela : public QDialog {
    Q_OBJECT
public:
    explicit TFrmTabela(QWidget* dono = nullptr);
    QPlainTextEdit* texto = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;
};
