#pragma once
// "Histórico de atualizações": the release notes of every version installed
// on this computer, or, after an update, the ones the user has not seen yet.
#include "schema/update/HistoricoVersoes.h"

#include <QDialog>

class QTextEdit;
class TCabecalhoBS;

class TfrmCorrecoes : public QDialog {
    Q_OBJECT
public:
    // The whole history of the program folder.
    explicit TfrmCorrecoes(const QString& pastaDoPrograma, QWidget* dono = nullptr);
    // Only the given notes (after an update).
    TfrmCorrecoes(const QList<TNotaVersao>& novidades, QWidget* dono);
    // Shows the notes, when there are any, in a modal window.
    static void MostrarNovidades(const QList<TNotaVersao>& lista, QWidget* dono = nullptr);

    QTextEdit* memNotas = nullptr;
    TCabecalhoBS* Cabecalho() const { return m_cabecalho; }

private:
    void Montar();
    void Mostrar(const QList<TNotaVersao>& notas, bool novidades);
    TCabecalhoBS* m_cabecalho = nullptr;
};

// The notes as the window shows them (text kept as written, accents, braces
// and backslashes included).
QString HtmlDasNotas(const QList<TNotaVersao>& notas);
