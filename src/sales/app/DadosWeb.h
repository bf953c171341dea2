#pragma once
// TDadosWeb: the web data module. It holds the connection to the sales-force
// app's database (ConexaoAPP), set from the installation's configuration:
// CONFIG.SERVIDOR_APP, and DATABASE_APP, USUARIO_APP and SENHA_APP read
// through LerSegredo (never logged or shown). The app's server is verified
// against the authorities in the program folder's
// "Certificados/ServidorApp.pem" when that file is there.
#include "platform/db/ConexaoMySQL.h"

class TDados;

class TDadosWeb {
public:
    explicit TDadosWeb(TDados& dados);

    // The configuration's parameters for the app's database.
    static TParamsMySQL ParametrosDaConfiguracao(TDados& dados);
    // The file of the authorities the app's server certificate must come from.
    static QString ArquivoDaAutoridade();

    // Closes ConexaoAPP and opens it again with the configuration as it is
    // now; raises Excecao with the operator's text when it does not open.
    void Reconectar();

    TDados& Dados;
    TConexaoMySQL ConexaoAPP;
};

namespace AppForcaVendas {
inline const QString kArea = QStringLiteral("AppForcaVendas");
// The text every failure of the two exchange windows is shown with.
QString MensagemDeFalha(const std::exception& e);
}  // namespace AppForcaVendas
