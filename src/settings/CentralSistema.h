#pragma once
// "Sistema": the company's e-mail account with a send test, appearance, the
// system's brand and support contact (released by a supervisor), the update
// address and the sales-force app's database with a connection test.
#include "access/central/PaginaCentral.h"

class QLabel;
class QLineEdit;

class TfrmCentralSistema : public TPaginaCentral {
    Q_OBJECT
public:
    explicit TfrmCentralSistema(QWidget* pai = nullptr);
    void Preparar(TConfiguracoesController& aControlador, TDados& aDados, const TAbrirPorta& aAbrirPorta) override;
    void AplicarPermissao(const TPodeConfig& aPode) override;
    void TestarEmail();
    void TestarConexao();
    void LiberarMarca();
    QLabel* ResultadoDaConexao() const { return lbTesteConexao; }
    QLineEdit* Credencial(const QString& aColuna) const;
    // Trusted authorities for the mail server's TLS (the system's by default).
    QString ArquivoCAs;
    // The supervisor's release (the dialog of the access subsystem by default).
    std::function<bool(const QString& aMotivo)> AutorizarSupervisor;

private:
    bool SupervisorLogado() const;
    void SegurancaDasColunas();
    void ColunasDaSeguranca();
    void CarregarCredenciais();
    void CredencialMudou(const QString& aColuna, const QString& aTexto);
    QList<QWidget*> m_abas;
    class TCampoLista* lsSeguranca = nullptr;
    QLabel* lbTesteConexao = nullptr;
    QLabel* lbMarca = nullptr;
    class TOpcaoBS* btConfigVisual = nullptr;
    class TOpcaoBS* opLiberarMarca = nullptr;
    QList<QLineEdit*> m_credenciais;
    bool FSincronizando = false, FCarregandoCredenciais = false;
};
