#pragma once
// "Agenda de Técnicos": the orders booked for the technicians in a period,
// late and today's bookings marked, opened in the order editor's view.
#include "services/os/EdicaoOS.h"

#include <QDialog>
#include <QList>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class TDados;
class TGradeBS;
class TModeloConsulta;

// The agenda's three flexible columns (technician, customer, object) from
// the grid's client width (its whole width when the client is 50 or less),
// whether it shows its indicator column, and the widths of the other visible
// columns: what is left (at least 360) in 2/8, 3/8 and the rest.
struct TLargurasAgenda {
    int Tecnico = 0, Cliente = 0, Objeto = 0;
};
TLargurasAgenda LargurasDaAgenda(int larguraCliente, int larguraGrade, bool indicador, const QList<int>& outras);

class TfrmAgendaOS : public QDialog {
    Q_OBJECT
public:
    TfrmAgendaOS(TDados& dados, QWidget* dono = nullptr);

    void CarregarAgenda();
    void Periodo(const QDate& de, const QDate& ate);
    void AbrirOS();
    // F4: the agenda as an HTML report, ordered by technician.
    bool Imprimir();
    int Atrasadas() const { return m_atrasadas; }
    int Hoje() const { return m_hoje; }

    QComboBox* cbTecnico = nullptr;
    QCheckBox* chkPendentes = nullptr;
    QDateEdit *cpDe = nullptr, *cpAte = nullptr;
    QLabel* lblResumo = nullptr;
    TGradeBS* dgAgenda = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    TFiltroAgendaOS Filtro() const;
    void AjustarColunas();
    TDados& m_dados;
    TModeloConsulta* m_modelo = nullptr;
    QList<int> m_tecnicos;
    bool m_enchendo = false;
    int m_cData = -1, m_cSit = -1;
    int m_atrasadas = 0, m_hoje = 0;
};
