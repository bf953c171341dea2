#pragma once
// "Classificação Tributária (cClassTrib)": the official IBS/CBS
// classification table, corrected in place; the long texts of the selected
// row are edited in the card below the grid.
#include <QDialog>
#include <QHash>
#include <QVariantMap>

class QModelIndex;
class QPlainTextEdit;
class TDados;
class TGradeBS;
class TModeloConsulta;

class Tfrmibs : public QDialog {
    Q_OBJECT
public:
    Tfrmibs(TDados& dados, QWidget* dono = nullptr);

    TGradeBS* grade = nullptr;
    QList<QPlainTextEdit*> textos;  // DESCR_CCLASSTRIB, LC_REDACAO, LC_214_25, CREDITO_PARA
    TModeloConsulta* Modelo() const { return m_modelo; }
    // Posts the pending changes of the current row ("F2 · Gravar").
    bool Gravar();
    // "ESC · Sair": asks, then posts what is pending and closes.
    void Sair();
    bool TemPendencia() const { return !m_pendentes.isEmpty(); }
    // A double click on a LINK cell opens its address in the browser.
    void AbrirLink(const QModelIndex& i);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    // The title bar's close button leaves as "ESC · Sair" does while
    // corrections are pending, so none is dropped without asking.
    void closeEvent(QCloseEvent* e) override;

private:
    void MostrarTextos();
    bool GravarLinha(int linha);
    TDados& m_dados;
    TModeloConsulta* m_modelo = nullptr;
    QHash<int, QVariantMap> m_pendentes;  // row -> changed columns
    int m_linhaDosTextos = -1;
    bool m_carregando = false;
};
