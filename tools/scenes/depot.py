"""The start of the road: the depot hall behind the bus, a stop shelter, and the depot's sign with
its flickering lamp. The main menu shows over it; the garage hides it."""

from .graph import Node
from .palette import YELLOW
from .shapes import composite, mesh

def depot():
    """The start: depot hall behind the bus, a stop shelter and the sign with its flickering lamp."""
    d = Node("MainMenuScene", comment="the scenery around the start; hidden while the garage is open")
    d.add(mesh("Forecourt", "plane", "#9aa3ad", (0, 0.005, -6), (26, 1, 20), shadows=False))
    hall = d.add(composite("DepotHall", "box", "#d8dee6", (0, 4, -20), (22, 8, 10), [
        mesh("Roof", "box", "#46505c", (0, 4.2, 0), (22.6, 0.4, 10.6)),
        mesh("DoorLeft", "box", "#33404d", (-5, -1.2, 5.02), (5.5, 5.6, 0.05), shadows=False),
        mesh("DoorRight", "box", "#33404d", (5, -1.2, 5.02), (5.5, 5.6, 0.05), shadows=False),
        mesh("Band", "box", YELLOW, (0, 2.6, 5.03), (22, 0.8, 0.05), shadows=False),
    ]))
    hall.comment = "the bus depot"
    shelter = d.add(Node("Shelter", pos=[4.4, 0, 2]))
    shelter.add(mesh("Roof", "box", "#3a4754", (0, 2.5, 0), (1.8, 0.12, 3.4)),
                mesh("Back", "box", "#a9cce3", (0.85, 1.3, 0), (0.06, 2.2, 3.2), shadows=False),
                mesh("Bench", "box", "#7b5e3b", (0.45, 0.6, 0), (0.5, 0.1, 2.6)),
                mesh("PostFront", "cylinder", "#3a4754", (-0.8, 1.25, 1.6), (0.1, 2.5, 0.1)),
                mesh("PostBack", "cylinder", "#3a4754", (-0.8, 1.25, -1.6), (0.1, 2.5, 0.1)))
    sign = d.add(Node("Sign", pos=[-4.2, 0, 3]))
    sign.add(mesh("Post", "cylinder", "#3a4754", (0, 1.6, 0), (0.16, 3.2, 0.16)))
    sign.add(mesh("Board", "cylinder", YELLOW, (0, 3.4, 0), (1.1, 0.12, 1.1), rot=(90, 0, 0), emissive=True))
    sign.add(mesh("BoardRing", "cylinder", "#2b2d42", (0, 3.4, -0.03), (1.25, 0.1, 1.25), rot=(90, 0, 0)))
    lamp = sign.add(Node("Lamp", pos=[0, 3.4, 0.8]))
    lamp.comp("Light", kind="point", color=[0.36, 0.3, 0.16], intensity=4.5, range=5)
    lamp.comp("LightControl")
    return d
