#pragma once
// "Importar para a NF-e" (the NF-e editor's F6): the open note filled from a
// closed quote, closed sales (by number, or marked in the sales picker) or an
// authorised NFC-e. Returns and service and web orders come with their own
// subsystems.
#include <QDialog>
#include <functional>

class QDateEdit;
class QLabel;
class QLineEdit;
class TBotaoBS;
class TDados;
class TGradeBS;
class TModeloConsulta;
class TNotaNFe;

class TfrmImportarNFe : public QDialog {
    Q_OBJECT
public:
    TfrmImportarNFe(TDados& dados, TNotaNFe& nota, QWidget* dono = nullptr);
    QLineEdit* edNumero = nullptr;
    TBotaoBS* btOrcamento = nullptr;
    TBotaoBS* btVenda = nullptr;
    TBotaoBS* btNFCe = nullptr;
    bool Importou() const { return m_importou; }

public slots:
    void ImportarOrcamento();
    void ImportarVenda();
    void ImportarNFCe();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void Rodar(TBotaoBS* b, const std::function<void()>& acao);
    TDados& m_dados;
    TNotaNFe& m_nota;
    bool m_importou = false;
};

// "Importar vendas para a NF-e": the company's closed sales of a period,
// marked by a double click; F3 imports the marked ones.
class TfrmListaPedidoImpNFe : public QDialog {
    Q_OBJECT
public:
    TfrmListaPedidoImpNFe(TDados& dados, QWidget* dono = nullptr);
    QDateEdit* edInicio = nullptr;
    QDateEdit* edFim = nullptr;
    QLineEdit* edBusca = nullptr;
    TGradeBS* grade = nullptr;
    QLabel* lbRodape = nullptr;
    TModeloConsulta* Modelo() const { return m_modelo; }
    QList<int> Marcadas() const;
    void Marcar(int linha);

public slots:
    void Filtrar();
    void ImportarF3();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void Contar();
    TDados& m_dados;
    TModeloConsulta* m_modelo = nullptr;
};

// F6 of the NF-e editor opens the import window.
void RegistrarImportacaoNFe();
