#pragma once
// "Certificados deste computador": the PKCS#12 files of the installation's
// certificates folder that open with the company's password, one line each
// (holder, CNPJ or CPF, expiry; an expired one marked), and the installation
// of a new file into the folder.
#include "fiscal/nfe/CertificadoLocal.h"

#include <QDialog>

class QListWidget;
class QLabel;
class TBotaoBS;

class TFrmCertificados : public QDialog {
    Q_OBJECT
public:
    TFrmCertificados(const QString& senha, const QString& pasta = CertificadoLocal::PastaPadrao(),
                     QWidget* dono = nullptr);

    void Atualizar();
    // Installs `arquivo` and tells the user what came in.
    void Instalar(const QString& arquivo);
    QStringList Linhas() const;

    QListWidget* lstCertificados = nullptr;
    QLabel* lblResumo = nullptr;
    TBotaoBS *btnInstalar = nullptr, *btnFechar = nullptr;

private:
    void EscolherArquivo();
    QString m_senha, m_pasta;
};
