#pragma once
// "Configuração da NFS-e": the company's provider, web-service credentials,
// RPS series and next number, environment, operation indicator, Simples
// Nacional rate and folders. It binds to what TDmNFSe reads and saves; a
// refusal keeps the window open with the focus on its field.
#include "services/nfse/DmNFSe.h"

#include <QDialog>
#include <QMap>

class QLabel;
class QLineEdit;
class TCampoLista;
class TDados;

class TfrmConfigNFSe : public QDialog {
    Q_OBJECT
public:
    TfrmConfigNFSe(TDados& dados, QWidget* dono);

    // Saves; true when saved (the refusal or failure shown otherwise).
    bool GravarConfiguracao();
    void Testar();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    QLineEdit* Edit(const QString& nome, const QString& rotulo, int maximo, bool mascarado = false, const QString& dica = {});
    void Carregar();
    TEdicaoConfigNFSe Editado() const;
    void AtualizarDicasPastas();
    void MostrarInfoAliquota(const QDate& revisao);

    TDados& m_dados;
    TDmNFSe& m_nfse;
    TEdicaoConfigNFSe m_carregado;
    QWidget* m_corpo = nullptr;
    class QGridLayout* m_grade = nullptr;
    int m_linha = 0;
    QLabel* lblMunicipio = nullptr;
    QLabel* lblDica = nullptr;
    QLabel* lblAliqSNInfo = nullptr;
    TCampoLista* cbProvedor = nullptr;
    TCampoLista* cbAmbiente = nullptr;
    TCampoLista* edtCindOp = nullptr;
    QStringList m_provedores, m_cIndOps;
    QMap<QString, QWidget*> m_campos;   // refusal field -> control
    QLineEdit *edtUser = nullptr, *edtSenha = nullptr, *edtChave = nullptr, *edtFrase = nullptr, *edtChaveAut = nullptr;
    QLineEdit *edtSerie = nullptr, *edtProxRps = nullptr, *edtAliqSN = nullptr;
    QLineEdit *edtPastaNFSe = nullptr, *edtPastaPDF = nullptr, *edtPastaSchemas = nullptr;
};
