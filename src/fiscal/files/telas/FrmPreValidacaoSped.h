#pragma once
// The pre-validation window of the SPED forms: the staged month's findings
// in a plain text list the user may copy, then "Cancelar - vou corrigir" or
// "Gerar mesmo assim". It decides nothing itself: the run goes on only when
// the user says so.
#include "fiscal/files/CabecalhoSped.h"
#include "fiscal/files/PreValidacaoSped.h"

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

class TFrmPreValidacaoSped : public QDialog {
    Q_OBJECT
public:
    // `arquivo` names the file in the title and the top text.
    TFrmPreValidacaoSped(const QList<TInconsistencia>& pendencias, QWidget* dono = nullptr,
                         TArquivoSped arquivo = TArquivoSped::Fiscal);

    QPlainTextEdit* memo = nullptr;
    QPushButton* btCopiar = nullptr;
    QPushButton* btCancelar = nullptr;
    QPushButton* btGerar = nullptr;

    // True when the user chose to generate anyway.
    static bool Perguntar(const QList<TInconsistencia>& pendencias, QWidget* dono,
                          TArquivoSped arquivo = TArquivoSped::Fiscal);
};
